#pragma once
// The "Create Note" chip shown while the line holds /new_note; it runs the line as Ctrl+Return does.
#include "views/command/window/ShortcutChip.h"

class CreateNoteInlineButton : public ShortcutChip {
    Q_OBJECT
public:
    explicit CreateNoteInlineButton(QWidget *parent = nullptr);
};
