#pragma once
// The chip of one slash command: its emoji, its text and its shortcut (Ctrl and a digit).
#include "models/Command.h"
#include "views/command/window/ShortcutChip.h"

class CommandShortcutButton : public ShortcutChip {
    Q_OBJECT
public:
    CommandShortcutButton(Command command, int shortcutNumber, QWidget *parent = nullptr);

    Command command() const { return m_command; }
    int shortcutNumber() const { return m_shortcutNumber; }

private:
    Command m_command;
    int m_shortcutNumber;
};
