/*
 * Builds the status menu from a stored hotkey and a set of callbacks. The key code is looked up in
 * a table of characters, the character becomes a Qt key, and that key with the converted modifiers
 * is shown beside the Open entry. Nothing is kept between calls, so a changed hotkey shows only in
 * a menu built after the change.
 */
#include "StatusMenu.h"

#include "platform/hotkey/HotkeyEncoding.h"

#include <array>
#include <utility>

namespace StatusMenu {

namespace {

// The codes have gaps (10 and 24 are absent) and do not follow the characters' order (22 is '6',
// 23 is '5'), so the table is searched by code, not indexed. The size must follow the number of
// entries: a larger one would add entries of zeros.
constexpr std::array<std::pair<int, char>, 37> keyEquivalents {{
    {0, 'a'},
    {1, 's'},
    {2, 'd'},
    {3, 'f'},
    {4, 'h'},
    {5, 'g'},
    {6, 'z'},
    {7, 'x'},
    {8, 'c'},
    {9, 'v'},
    {11, 'b'},
    {12, 'q'},
    {13, 'w'},
    {14, 'e'},
    {15, 'r'},
    {16, 'y'},
    {17, 't'},
    {18, '1'},
    {19, '2'},
    {20, '3'},
    {21, '4'},
    {22, '6'},
    {23, '5'},
    {25, '9'},
    {26, '7'},
    {28, '8'},
    {29, '0'},
    {31, 'o'},
    {32, 'u'},
    {34, 'i'},
    {35, 'p'},
    {37, 'l'},
    {38, 'j'},
    {40, 'k'},
    {45, 'n'},
    {46, 'm'},
    {49, ' '},
}};

// Qt names a letter key by its upper-case character; digits and space by themselves.
int qtKeyOf(QChar character)
{
    return character.toUpper().unicode();
}

} // namespace

std::optional<QChar> getKeyEquivalent(int keyCode)
{
    for (const auto &[code, character] : keyEquivalents) {
        if (code == keyCode)
            return QChar::fromLatin1(character);
    }
    return std::nullopt;
}

QKeySequence openKeyEquivalent(int keyCode, quint64 modifiers)
{
    const std::optional<QChar> character = getKeyEquivalent(keyCode);
    if (!character)
        return {};
    // Key code 45 finds 'n', which is raised to 'N', 0x4E, the value of Qt::Key_N.
    return QKeySequence(QKeyCombination(HotkeyEncoding::toQtModifiers(modifiers), Qt::Key(qtKeyOf(*character))));
}

std::unique_ptr<QMenu> build(int keyCode, quint64 modifiers, const Actions &actions)
{
    auto menu = std::make_unique<QMenu>();
    QAction *open = menu->addAction(QString::fromLatin1(Texts::open), actions.open);
    // An empty sequence leaves the entry without a shortcut, and it still works by click.
    open->setShortcut(openKeyEquivalent(keyCode, modifiers));
    menu->addSeparator();
    menu->addAction(QString::fromLatin1(Texts::settings), actions.settings);
    menu->addSeparator();
    if (QAction *update = actions.makeUpdateItem(menu.get())) {
        menu->addAction(update);
        menu->addSeparator();
    }
    QAction *quit = menu->addAction(QString::fromLatin1(Texts::quit), actions.quit);
    quit->setShortcut(QKeySequence(QKeyCombination(Qt::ControlModifier, Qt::Key_Q)));
    return menu;
}

} // namespace StatusMenu
