/*
 * Works out the new text of the command line when a command, template or folder is put into it.
 * The functions keep no state: they take the current line, or its split around the command, and
 * return the edited text. parameter() gives the form in which the others add a name, two spaces
 * and a "$" before it.
 */
#include "services/CommandLineEditing.h"

#include "common/TextTrim.h"
#include "services/CommandLineRecognizers.h"
#include "services/ObsidianService.h"

namespace CommandLineEditing {

namespace {
const QString newNoteCommand = Command(Command::newNote).rawValue();
const QString searchNotesCommand = Command(Command::searchNotes).rawValue();
const QString recentCommand = Command(Command::recentNotes).rawValue();

// A chosen command that ends the line is followed by a space, so that the next key starts its
// argument instead of running into the command's name.
QString readyForArgument(const QString &line, Command command)
{
    return line.endsWith(command.rawValue()) ? line + u' ' : line;
}
} // namespace

QString parameter(const QString &name)
{
    return QStringLiteral("  $") + name;
}

QString insertParameter(const QString &line, const QString &command, const QString &parameter)
{
    if (line.endsWith(command))
        return line + parameter;
    QString edited = line;
    // The command followed by a space is looked for first, so a longer word that begins with it is
    // passed over: for "/x" and "  $A", the line "/xy /x t" becomes "/xy /x  $A t". Every match is
    // replaced, and a line without the command comes back unchanged.
    if (line.contains(command + u' '))
        return edited.replace(command + u' ', command + parameter + u' ');
    return edited.replace(command, command + parameter);
}

QString putParameter(const QString &line, Utf16Range range, const QString &name)
{
    QString edited = QString(line).replace(range.location, range.length, name);
    const qsizetype end = range.location + name.size();
    // A space is added only if none follows the name: putting "Work" over the last two characters
    // of "ab cd" gives "ab Work " with the added space, while a space already there is kept as the
    // only one.
    if (end == edited.size() || !edited.at(end).isSpace())
        edited.insert(end, u' ');
    return edited;
}

QString replaceCommand(
    const CommandSplit &split, Command command, const QString &templateName, const QStringList &templateNames)
{
    // Template parameters belong to the new-note command, so they are taken out when another
    // command replaces it. This comes before the switch, so /recent chosen this way keeps the
    // user's text and gets no folder parameter.
    if (split.leavingNewNote && command != Command::newNote) {
        return readyForArgument(TextTrim::trimmedBlanks(CommandLineRecognizers::removeTemplateParameters(
                                    split.before + command.rawValue() + split.separator + split.after, templateNames)),
            command);
    }
    switch (command.value()) {
    case Command::newNote: {
        const QString rest = TextTrim::trimmedBlanks(split.after);
        // A valid template already in the text is kept; adding templateName as well would leave
        // two on the line.
        if (CommandLineRecognizers::checkForValidTemplate(split.after, templateNames))
            return TextTrim::trimmedBlanks(split.before + newNoteCommand + u' ' + split.after);
        // A template that ends the line keeps the one space after it.
        return TextTrim::trimmedBlanks(split.before + newNoteCommand + parameter(templateName) + u' ' + rest)
            + (rest.isEmpty() ? QStringLiteral(" ") : QString());
    }
    case Command::searchNotes:
        return readyForArgument(
            TextTrim::trimmedBlanks(split.before + searchNotesCommand + u' ' + split.after), command);
    case Command::recentNotes:
        break;
    }
    // Unlike the others, the /recent line keeps its trailing space, ready for more text.
    return split.before + recentNotesLine() + TextTrim::trimmedBlanks(split.after);
}

QString recentNotesLine()
{
    return recentCommand + parameter(ObsidianService::allFoldersName()) + u' ';
}

QString appendCommand(const QString &line, Command command)
{
    if (line.isEmpty())
        return command.rawValue() + u' ';
    return line + u' ' + command.rawValue() + u' ';
}

QString appendTemplateParameter(const QString &line, const QString &templateName)
{
    // Trimmed first, so that blanks at the end of the line do not add to the two spaces that
    // parameter() brings.
    return TextTrim::trimmedBlanks(line) + parameter(templateName) + u' ';
}

QString searchQuery(const QString &line)
{
    // Each occurrence of the command is removed, and text in front of it stays part of the query.
    return TextTrim::trimmedBlanksAndLineBreaks(QString(line).remove(searchNotesCommand));
}

} // namespace CommandLineEditing
