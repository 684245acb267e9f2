#include "NoteComposer.h"

#include "common/TextTrim.h"
#include "common/UnicodeRegex.h"
#include "services/ParameterNames.h"

#include <QList>
#include <QLocale>
#include <algorithm>

namespace {

// A piece of a date format: a run of one field letter, quoted text, or the plain text between them.
struct FormatItem {
    QString text;
    bool field = false;
    bool quoted = false;
};

bool isDateField(QChar c)
{
    return c == u'd' || c == u'M' || c == u'y';
}

QList<FormatItem> formatItems(const QString &format)
{
    QList<FormatItem> items;
    qsizetype i = 0;
    while (i < format.size()) {
        const QChar c = format.at(i);
        qsizetype end = i + 1;
        if (c == u'\'') {
            // Up to the closing quote; two quotes inside stand for one.
            while (end < format.size()
                && !(format.at(end) == u'\'' && (end + 1 == format.size() || format.at(end + 1) != u'\'')))
                end += format.at(end) == u'\'' ? 2 : 1;
            end = std::min(end + 1, format.size());
            items.append({format.mid(i, end - i), false, true});
        } else if (isDateField(c)) {
            while (end < format.size() && format.at(end) == c)
                ++end;
            items.append({format.mid(i, end - i), true, false});
        } else {
            while (end < format.size() && format.at(end) != u'\'' && !isDateField(format.at(end)))
                ++end;
            items.append({format.mid(i, end - i), false, false});
        }
        i = end;
    }
    return items;
}

// Blanks, commas and dashes part the fields; a dot often ends an abbreviation or an ordinal, and
// brackets enclose text, so those stay.
bool isSeparator(QChar c)
{
    return c.isSpace() || c.category() == QChar::Other_Format || c.category() == QChar::Punctuation_Dash
        || (c.category() == QChar::Punctuation_Other && c != u'.');
}

// Drops the weekday field with the text that belongs to it: all text up to the next field when the
// weekday comes first ("dddd, ", "ddddที่ "), else the text after it and the separators before it
// ("d., dddd" keeps "d.").
void removeWeekday(QList<FormatItem> &items)
{
    const auto weekday = std::find_if(items.begin(), items.end(),
        [](const FormatItem &item) { return item.field && item.text.startsWith(QLatin1String("ddd")); });
    if (weekday == items.end())
        return;
    const auto next = std::find_if(weekday + 1, items.end(), [](const FormatItem &item) { return item.field; });
    const bool first = std::none_of(items.begin(), weekday, [](const FormatItem &item) { return item.field; });
    const bool last = next == items.end();
    items.erase(first ? items.begin() : weekday, next);
    if (first || !last)
        return;
    while (!items.isEmpty() && !items.last().field && !items.last().quoted) {
        QString &text = items.last().text;
        while (!text.isEmpty() && isSeparator(text.back()))
            text.chop(1);
        if (!text.isEmpty())
            return;
        items.removeLast();
    }
}

// Qt has no medium date style: the long date without its weekday, with short month names, is what
// the medium style shows ("Mar 5, 2026", "5. März 2026", "2026年3月5日").
QString mediumDateFormat(const QLocale &locale)
{
    QList<FormatItem> items = formatItems(locale.dateFormat(QLocale::LongFormat));
    removeWeekday(items);
    QString format;
    for (const FormatItem &item : std::as_const(items))
        format += item.field && item.text == QLatin1String("MMMM") ? QStringLiteral("MMM") : item.text;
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

QString NoteComposer::extractContent(
    const QString &commandLine, const QStringList &templateNames, const std::optional<QString> &namedTemplate)
{
    static const QString command = QStringLiteral("/new_note");
    QString text = commandLine;
    const qsizetype commandStart = text.indexOf(command);
    if (commandStart >= 0)
        text.remove(commandStart, command.size());

    // The token taken out is the one that chose the template: "$Meeting Notes" never leaves
    // "Notes" behind because "Meeting" is tried first, nor "$C++ x" its name because no word
    // boundary follows the "+".
    if (namedTemplate)
        return TextTrim::trimmedBlanksAndLineBreaks(text.remove(ParameterNames::namingPattern(*namedTemplate)));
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
    const QString date = formatDate(m_clock(), QLocale::system());
    return QString(templateText)
        .replace(QStringLiteral("{{title}}"), title)
        .replace(QStringLiteral("{{content}}"), content)
        .replace(QStringLiteral("{{date}}"), date);
}

QString NoteComposer::formatDate(const QDateTime &time, const QLocale &locale)
{
    return locale.toString(time, mediumDateFormat(locale) + QLatin1Char(' ') + locale.timeFormat(QLocale::ShortFormat));
}

NoteFileName NoteComposer::generateFilename(const QString &title) const
{
    QString cleaned = cleanedFileTitle(title);
    if (cleaned.isEmpty())
        cleaned = cleanedFileTitle(fallbackTitle());
    return NoteFileName(cleaned, fileNameStamp(m_clock()));
}

QString NoteComposer::fileNameStamp(const QDateTime &time)
{
    return QLocale::c().toString(time, QStringLiteral("yyyy-MM-dd HHmmss"));
}

QString NoteComposer::fallbackTitle() const
{
    return QStringLiteral("Note ") + QLocale::c().toString(m_clock(), QStringLiteral("HH:mm"));
}
