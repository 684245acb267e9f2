#pragma once
// A row of key caps for a key combination, 4 pixels apart; a cap lights up while its
// label is among the pressed keys (exact comparison of the given labels).
#include "views/controls/KeyboardKeyView.h"

#include <QSet>
#include <QStringList>

class KeyboardShortcutView : public QWidget {
    Q_OBJECT
public:
    explicit KeyboardShortcutView(const QStringList &keys,
        KeyboardKeyView::KeySize size = KeyboardKeyView::KeySize::regular, const QSet<QString> &pressedKeys = {},
        QWidget *parent = nullptr);

    QStringList keys() const { return m_keys; }
    void setKeys(const QStringList &keys);
    QSet<QString> pressedKeys() const { return m_pressedKeys; }
    void setPressedKeys(const QSet<QString> &pressedKeys);

    QList<KeyboardKeyView *> caps() const { return m_caps; }

private:
    QStringList m_keys;
    KeyboardKeyView::KeySize m_size;
    QSet<QString> m_pressedKeys;
    QList<KeyboardKeyView *> m_caps;
};
