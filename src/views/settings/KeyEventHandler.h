#pragma once
// The hidden view of the hotkey screen that holds the keyboard focus, so that keys pressed
// on the screen outside a recording end here and reach no other control. It keeps the
// glyphs of the held modifiers (and "Space" while it is down) as the pressed keys.
#include <QSet>
#include <QWidget>

class KeyEventHandler : public QWidget {
    Q_OBJECT
public:
    explicit KeyEventHandler(QWidget *parent = nullptr);

    QSet<QString> pressedKeys() const { return m_pressedKeys; }
    // Asked at every update of the screen, in a later turn of the event loop.
    void requestFocus();

protected:
    bool event(QEvent *event) override;

private:
    void updatePressedKeys(Qt::KeyboardModifiers modifiers, int key, bool isDown);

    QSet<QString> m_pressedKeys;
};
