#pragma once
// Which slash token one Backspace removes whole: the last "/word" whose range holds the caret,
// both ends included. Any "/" starts one, also inside a path such as notes/daily.
#include "common/Utf16Range.h"

#include <QString>
#include <optional>

namespace BackspaceToken {

std::optional<Utf16Range> find(const QString &text, qsizetype caret);

} // namespace BackspaceToken
