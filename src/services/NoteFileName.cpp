/*
 * Builds each candidate name from the stored title and stamp, giving the suffix its bytes first
 * and the title what remains.
 */
#include "NoteFileName.h"

#include "common/TextTrim.h"

namespace {

// The longest prefix of text, in whole code points, whose UTF-8 form fits in budget bytes.
QString prefixFittingUtf8(const QString &text, qsizetype budget)
{
    qsizetype used = 0;
    qsizetype end = 0;
    while (end < text.size()) {
        // A surrogate pair is measured and taken as one step, so the cut never splits it.
        const qsizetype length
            = text.at(end).isHighSurrogate() && end + 1 < text.size() && text.at(end + 1).isLowSurrogate() ? 2 : 1;
        used += QStringView(text).mid(end, length).toUtf8().size();
        if (used > budget)
            break;
        end += length;
    }
    return text.left(end);
}

} // namespace

NoteFileName::NoteFileName(QString cleanTitle, QString stamp)
    : m_title(std::move(cleanTitle))
    , m_stamp(std::move(stamp))
{
}

QString NoteFileName::candidate(int attempt) const
{
    QString suffix = QStringLiteral(" - ") + m_stamp;
    if (attempt > 1)
        suffix += QLatin1Char(' ') + QString::number(attempt);
    suffix += QStringLiteral(".md");
    // With a 17-byte stamp the suffix takes 23 bytes, leaving 232 for the title; " 2" lowers that
    // to 230.
    const QString title = prefixFittingUtf8(m_title, maximumBytes - suffix.toUtf8().size());
    if (title.size() == m_title.size())
        return title + suffix;
    // A cut can leave a blank at the end, which would double the one before the dash.
    return TextTrim::trimmedBlanksAndLineBreaks(title) + suffix;
}
