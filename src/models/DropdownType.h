#pragma once
// Which list the suggestion dropdown shows; none means that no dropdown is open.
// "template" is a C++ keyword, hence the trailing underscore.

enum class DropdownType { command, template_, folder, hashtag, none };
