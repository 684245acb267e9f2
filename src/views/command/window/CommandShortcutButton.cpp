/*
 * Passes the command's icon, raw value and two key labels to ShortcutChip, and keeps command and
 * number for the getters.
 */
#include "views/command/window/CommandShortcutButton.h"

#include "views/controls/ModifierKeyNames.h"

CommandShortcutButton::CommandShortcutButton(Command command, int shortcutNumber, QWidget *parent)
    : ShortcutChip(command.icon(), command.rawValue(),
        {ModifierKeyNames::platformLabel(QStringLiteral("\u2318")), QString::number(shortcutNumber)}, parent)
    , m_command(command)
    , m_shortcutNumber(shortcutNumber)
{
}
