/*
 * Ties each command to its slash text, description and emoji, and finds a command again from its
 * slash text. The lookup compares against rawValue() itself, so the two directions cannot drift
 * apart.
 */
#include "Command.h"

#include <QHashFunctions>

QString Command::rawValue() const
{
    switch (m_value) {
    case newNote:
        return QStringLiteral("/new_note");
    case searchNotes:
        return QStringLiteral("/search_notes");
    // Leaves the switch for the return below, so that every path returns a string; with no default
    // label, a compiler can still warn of an unhandled enumerator.
    case recentNotes:
        break;
    }
    return QStringLiteral("/recent");
}

QString Command::description() const
{
    switch (m_value) {
    case newNote:
        return QStringLiteral("Create new note");
    case searchNotes:
        return QStringLiteral("Search notes in Obsidian");
    case recentNotes:
        break;
    }
    return QStringLiteral("Show recent notes");
}

QString Command::icon() const
{
    switch (m_value) {
    case newNote:
        return QString::fromUtf8("\U0001F4DD");
    case searchNotes:
        return QString::fromUtf8("\U0001F50D");
    case recentNotes:
        break;
    }
    return QString::fromUtf8("\U0001F550");
}

QList<Command> Command::allCases()
{
    // Kept complete by hand: a command missing here would never be found by fromRawValue().
    return {newNote, searchNotes, recentNotes};
}

std::optional<Command> Command::fromRawValue(QStringView rawValue)
{
    for (const Command command : allCases()) {
        if (rawValue == command.rawValue())
            return command;
    }
    return std::nullopt;
}

size_t qHash(Command command, size_t seed) noexcept
{
    // Hashes the same value that operator== compares, so equal commands hash alike.
    return ::qHash(int(command.value()), seed);
}
