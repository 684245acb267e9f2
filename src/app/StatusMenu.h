#pragma once
// The status menu: Open (with the hotkey as its key equivalent), Settings, the update item and
// Quit, built whole each time.
#include <QKeySequence>
#include <QMenu>
#include <functional>
#include <memory>
#include <optional>

namespace StatusMenu {

struct Texts {
    static constexpr char open[] = "Open";
    static constexpr char settings[] = "Settings";
    static constexpr char quit[] = "Quit";
};

struct Actions {
    std::function<void()> open;
    std::function<void()> settings;
    std::function<void()> quit;
    // Makes the update item, owned by the menu given; none leaves it and its separator out.
    std::function<QAction *(QMenu *menu)> makeUpdateItem;
};

// The character of a letter, digit or space key (macOS key code, ANSI layout); nothing for
// every other key.
std::optional<QChar> getKeyEquivalent(int keyCode);
// Empty when the key has no character.
QKeySequence openKeyEquivalent(int keyCode, quint64 modifiers);

std::unique_ptr<QMenu> build(int keyCode, quint64 modifiers, const Actions &actions);

} // namespace StatusMenu
