#pragma once
// What a tag is wherever one is read (the command line, the editor's highlighting, the index):
// after its "#", the whole run of word characters of any script (letters with their marks, digits,
// "_" and the other connectors, the joiners) and "-".
#include <QString>

namespace HashtagSyntax {

// The tag after the "#" as a piece of a pattern, "[...]+"; each reader adds its own rule for
// what stands before the "#" and after the tag.
QString tagRun();

} // namespace HashtagSyntax
