#pragma once
// Turns a /new_note command line into a note: its content, title, text and file name.
// Every step that needs the time reads the clock on its own.
#include "services/NoteFileName.h"

#include <QDateTime>
#include <QLocale>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class NoteComposer {
public:
    using Clock = std::function<QDateTime()>;

    explicit NoteComposer(Clock clock);

    // Removes the first "/new_note" and every "$" token of the template the line was found to
    // name (as ParameterNames reads the line); without one, of the first template name (in the
    // given order) that occurs in the line. Then trims both ends.
    static QString extractContent(const QString &commandLine, const QStringList &templateNames,
        const std::optional<QString> &namedTemplate = std::nullopt);
    // The first line of the content, or "Note HH:mm" when the content is empty.
    QString generateTitle(const QString &content) const;
    // Fills {{title}}, then {{content}}, then {{date}} into the template text.
    QString createNoteContent(const QString &title, const QString &content, const QString &templateText) const;
    NoteFileName generateFilename(const QString &title) const;
    // The date and time part of a note's file name, "yyyy-MM-dd HHmmss".
    static QString fileNameStamp(const QDateTime &time);
    // The {{date}} text: the locale's medium date (no weekday, short month name) and short time.
    static QString formatDate(const QDateTime &time, const QLocale &locale);

private:
    QString fallbackTitle() const;

    Clock m_clock;
};
