/*
 * Gives ShortcutChip a fixed icon, title and pair of key labels; the clicked signal comes from
 * that base class.
 */
#include "views/command/window/CreateNoteInlineButton.h"

#include "views/controls/ModifierKeyNames.h"

CreateNoteInlineButton::CreateNoteInlineButton(QWidget *parent)
    : ShortcutChip(QStringLiteral("\U0001F4DD"), QStringLiteral("Create Note"),
        {ModifierKeyNames::platformLabel(QStringLiteral("\u2318")), QStringLiteral("\u23CE")}, parent)
{
}
