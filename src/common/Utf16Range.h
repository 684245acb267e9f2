#pragma once
// A range of a text counted in UTF-16 code units from 0, as QString positions are.
#include <QString>
#include <limits>

struct Utf16Range {
    static constexpr qsizetype notFound = std::numeric_limits<qsizetype>::max();

    qsizetype location = notFound;
    qsizetype length = 0;

    constexpr qsizetype end() const { return location + length; }
    constexpr bool isFound() const { return location != notFound; }
    constexpr bool contains(qsizetype position) const { return isFound() && position >= location && position < end(); }
    // True when the range lies wholly inside a text of the given length.
    constexpr bool fitsIn(qsizetype textLength) const
    {
        return isFound() && location >= 0 && length >= 0 && location <= textLength && length <= textLength - location;
    }
    QString of(const QString &text) const { return fitsIn(text.size()) ? text.mid(location, length) : QString(); }

    friend constexpr bool operator==(const Utf16Range &, const Utf16Range &) = default;
};
