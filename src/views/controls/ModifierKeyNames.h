#pragma once
// The label a key cap shows for a key: the platform's own names for the modifier glyphs
// (on macOS the glyphs themselves, elsewhere "Ctrl", "Alt", "Super", "Shift", following
// the hotkey's modifier mapping); every other label is shown as given.
#include <QString>

class ModifierKeyNames {
public:
    static QString platformLabel(const QString &key);
};
