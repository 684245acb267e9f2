#include "NoteComposer.h"

#include "models/TextTrim.h"
#include "models/UnicodeRegex.h"

#include <QLocale>
#include <algorithm>

namespace {

// Qt has no medium date style: the long date without its weekday, with short month names,
// is what the medium style shows ("Mar 5, 2026", "5 Mar 2026").
QString mediumDateFormat(const QLocale &locale)
{
    static const QRegularExpression weekday(QStringLiteral("d{4}[,\\s]*|[,\\s]*d{4}"));
    QString format = locale.dateFormat(QLocale::LongFormat);
    format.remove(weekday);
    format.replace(QStringLiteral("MMMM"), QStringLiteral("MMM"));
    return format.trimmed();
}

bool isControl(QChar c)
{
    return c.unicode() < 0x20 || c.unicode() == 0x7f;
}

// A regular expression matches nothing in invalid UTF-16, so a lone surrogate would let a
// "/" through into the file name: it becomes U+FFFD before anything else looks at the text.
QString withPairedSurrogates(QString text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text.at(i).isHighSurrogate() && i + 1 < text.size() && text.at(i + 1).isLowSurrogate())
            ++i;
        else if (text.at(i).isSurrogate())
            text[i] = QChar::ReplacementCharacter;
    }
    return text;
}

// Characters that cannot or should not stand in a file name become "-"; a leading dot
// would hide the note from the vault's view, so leading dots go, with the blanks between them.
QString cleanedFileTitle(const QString &title)
{
    static const QRegularExpression forbidden = UnicodeRegex::make(QStringLiteral("[/\\?%*:|\"<>]"));
    QString cleaned = withPairedSurrogates(title).replace(forbidden, QStringLiteral("-"));
    for (QChar &c : cleaned) {
        if (isControl(c))
            c = u'-';
    }
    qsizetype start = 0;
    while (start < cleaned.size()
        && (cleaned.at(start) == u'.' || cleaned.at(start) == QChar::ByteOrderMark
            || TextTrim::isBlank(cleaned.at(start)) || TextTrim::isLineBreak(cleaned.at(start))))
        ++start;
    return TextTrim::trimmedBlanksAndLineBreaks(cleaned.mid(start));
}

} // namespace

NoteComposer::NoteComposer(Clock clock)
    : m_clock(std::move(clock))
{
}

QString NoteComposer::extractContent(const QString &commandLine, const QStringList &templateNames)
{
    static const QString command = QStringLiteral("/new_note");
    QString text = commandLine;
    const qsizetype commandStart = text.indexOf(command);
    if (commandStart >= 0)
        text.remove(commandStart, command.size());

    for (const QString &name : templateNames) {
        const QRegularExpression token
            = UnicodeRegex::make(QStringLiteral("\\$") + QRegularExpression::escape(name) + QStringLiteral("\\b"));
        if (token.match(text).hasMatch()) {
            text.remove(token);
            break;
        }
    }
    return TextTrim::trimmedBlanksAndLineBreaks(text);
}

QString NoteComposer::generateTitle(const QString &content) const
{
    const auto lineBreak = std::find_if(content.cbegin(), content.cend(), TextTrim::isLineBreak);
    QString firstLine = content.left(lineBreak - content.cbegin());
    // A byte-order mark pasted at the start is invisible and would lead the file name.
    if (firstLine.startsWith(QChar::ByteOrderMark))
        firstLine.remove(0, 1);
    return firstLine.isEmpty() ? fallbackTitle() : firstLine;
}

QString NoteComposer::createNoteContent(const QString &title, const QString &content, const QString &templateText) const
{
    const QLocale locale = QLocale::system();
    const QString date = locale.toString(
        m_clock(), mediumDateFormat(locale) + QLatin1Char(' ') + locale.timeFormat(QLocale::ShortFormat));
    return QString(templateText)
        .replace(QStringLiteral("{{title}}"), title)
        .replace(QStringLiteral("{{content}}"), content)
        .replace(QStringLiteral("{{date}}"), date);
}

NoteFileName NoteComposer::generateFilename(const QString &title) const
{
    QString cleaned = cleanedFileTitle(title);
    if (cleaned.isEmpty())
        cleaned = cleanedFileTitle(fallbackTitle());
    return NoteFileName(cleaned, QLocale::c().toString(m_clock(), QStringLiteral("yyyy-MM-dd HHmmss")));
}

QString NoteComposer::fallbackTitle() const
{
    return QStringLiteral("Note ") + QLocale::c().toString(m_clock(), QStringLiteral("HH:mm"));
}
