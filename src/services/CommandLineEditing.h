#pragma once
// Pure edits of the command line: a bare command given its default parameter, a chosen name
// put in place of a token, a chosen command put in place of the command token, a command
// added by its shortcut, and the search query a line holds. Positions count UTF-16 units.
#include "common/Utf16Range.h"
#include "models/Command.h"

#include <QString>
#include <QStringList>

namespace CommandLineEditing {

// A "$" parameter as it follows its command: two spaces, "$" and the name.
QString parameter(const QString &name);

// The line with parameter after its bare command: appended when the command ends the line,
// else put after every occurrence of the command, before the space that followed it.
QString insertParameter(const QString &line, const QString &command, const QString &parameter);

// The line with range replaced by a chosen "$" name, followed by one space so that the words
// typed next stay apart from it and the name is still recognised.
QString putParameter(const QString &line, Utf16Range range, const QString &name);

// The line around the command token that a chosen command replaces.
struct CommandSplit {
    QString before;
    QString after;
    // Between the new command and after: a clicked token keeps its neighbours as they are,
    // a typed word gets a space.
    QString separator;
    // The replaced token was or began /new_note, or the line holds /new_note.
    bool leavingNewNote = false;
};

// The line with command in place of the token. Leaving /new_note for another command takes
// the template parameters out; /new_note keeps a template that opens after, or gets
// templateName; /recent gets the whole vault as its folder and keeps its trailing space.
QString replaceCommand(
    const CommandSplit &split, Command command, const QString &templateName, const QStringList &templateNames);

// "/recent" with the whole vault as its folder and a space after it.
QString recentNotesLine();

// The line with command at its end, set apart by spaces.
QString appendCommand(const QString &line, Command command);

// The line, blanks trimmed, followed by the template's parameter and one space.
QString appendTemplateParameter(const QString &line, const QString &templateName);

// What a line searches for: the line without every "/search_notes", trimmed of white space
// and line breaks.
QString searchQuery(const QString &line);

} // namespace CommandLineEditing
