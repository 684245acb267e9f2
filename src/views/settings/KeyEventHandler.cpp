/*
 * Accepts every key press and release that reaches this widget and rebuilds the set of held keys
 * from it.
 */
#include "views/settings/KeyEventHandler.h"

#include "platform/hotkey/HotkeyEncoding.h"
#include "views/settings/HotkeyKeyCaps.h"

#include <QKeyEvent>
#include <QTimer>

KeyEventHandler::KeyEventHandler(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::StrongFocus);
    // Without any size nothing is drawn, yet the widget can still count as visible, which
    // requestFocus() checks.
    setFixedSize(0, 0);
}

void KeyEventHandler::requestFocus()
{
    // With this as context, the call is dropped if the widget is destroyed first.
    QTimer::singleShot(0, this, [this] {
        if (isVisible())
            setFocus(Qt::OtherFocusReason);
    });
}

bool KeyEventHandler::event(QEvent *event)
{
    // Handled before QWidget's own key handling, which would move the focus on Tab.
    if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
        return QWidget::event(event);
    const auto *keyEvent = static_cast<QKeyEvent *>(event);
    updatePressedKeys(keyEvent->modifiers(), keyEvent->key(), event->type() == QEvent::KeyPress);
    event->accept();
    return true;
}

void KeyEventHandler::updatePressedKeys(Qt::KeyboardModifiers modifiers, int key, bool isDown)
{
    const QStringList held = HotkeyKeyCaps::modifierKeys(HotkeyEncoding::fromQtModifiers(modifiers));
    // Replaced whole at each event, so releases need no removal: on the release of Space, isDown
    // is false and it is not added again.
    m_pressedKeys = QSet<QString>(held.begin(), held.end());
    if (key == Qt::Key_Space && isDown)
        m_pressedKeys.insert(QStringLiteral("Space"));
}
