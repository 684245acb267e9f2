/*
 * Trims both ends of a text with one shared loop that takes the test for a droppable character;
 * the inside is left alone.
 */
#include "TextTrim.h"

namespace TextTrim {

bool isBlank(QChar c)
{
    // The category includes the no-break space U+00A0, not only the plain one.
    return c == u'\t' || c.category() == QChar::Separator_Space;
}

bool isLineBreak(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= 0x000A && u <= 0x000D) || u == 0x0085 || u == 0x2028 || u == 0x2029;
}

namespace {
template<typename Predicate> QString trimmedBy(const QString &text, Predicate drop)
{
    // When everything is dropped, begin reaches end and the second loop does not run: for a space
    // and a tab both are 2, and the result is empty.
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && drop(text.at(begin)))
        ++begin;
    while (end > begin && drop(text.at(end - 1)))
        --end;
    return text.mid(begin, end - begin);
}
} // namespace

QString trimmedBlanks(const QString &text)
{
    return trimmedBy(text, isBlank);
}

QString trimmedLineBreaks(const QString &text)
{
    return trimmedBy(text, isLineBreak);
}

QString trimmedBlanksAndLineBreaks(const QString &text)
{
    return trimmedBy(text, [](QChar c) { return isBlank(c) || isLineBreak(c); });
}

} // namespace TextTrim
