/*
 * Builds one KeyboardKeyView per key and keeps the caps in key order. New keys replace all the
 * caps, while new pressed keys only change the highlight of the existing ones, so those can fade.
 */
#include "views/controls/KeyboardShortcutView.h"

#include <QHBoxLayout>

KeyboardShortcutView::KeyboardShortcutView(
    const QStringList &keys, KeyboardKeyView::KeySize size, const QSet<QString> &pressedKeys, QWidget *parent)
    : QWidget(parent)
    , m_size(size)
    , m_pressedKeys(pressedKeys)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Comes last because setKeys() adds to the layout and reads the size and the pressed keys.
    setKeys(keys);
}

void KeyboardShortcutView::setKeys(const QStringList &keys)
{
    // Deleting a cap also takes it out of the layout. Pointers obtained earlier from caps() are
    // invalid from here on.
    qDeleteAll(m_caps);
    m_caps.clear();
    m_keys = keys;
    for (const QString &key : keys) {
        auto *cap = new KeyboardKeyView(key, m_size, m_pressedKeys.contains(key), this);
        layout()->addWidget(cap);
        m_caps.append(cap);
    }
}

void KeyboardShortcutView::setPressedKeys(const QSet<QString> &pressedKeys)
{
    m_pressedKeys = pressedKeys;
    // Compares the keys as given, not the painted labels: a cap for "⌘" does not light up for
    // "Ctrl". A key that occurs twice lights both its caps.
    for (KeyboardKeyView *cap : std::as_const(m_caps))
        cap->setHighlighted(pressedKeys.contains(cap->key()));
}
