#include "views/command/results/HintKeyMonitor.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTimer>

HintKeyMonitor::HintKeyMonitor(QObject *parent)
    : QObject(parent)
{
    QCoreApplication::instance()->installEventFilter(this);
}

HintKeyMonitor::~HintKeyMonitor()
{
    if (QCoreApplication *application = QCoreApplication::instance())
        application->removeEventFilter(this);
}

bool HintKeyMonitor::eventFilter(QObject *watched, QEvent *event)
{
    // A key event that no widget accepts is offered to each parent in turn and passes this
    // filter once per receiver; the set makes the repeats harmless.
    if (event->type() == QEvent::KeyPress)
        handleKeyPress(*static_cast<QKeyEvent *>(event));
    else if (event->type() == QEvent::KeyRelease)
        handleKeyRelease(*static_cast<QKeyEvent *>(event));
    return QObject::eventFilter(watched, event);
}

void HintKeyMonitor::handleKeyPress(const QKeyEvent &event)
{
    const QString name = hintKeyName(event);
    if (!name.isEmpty())
        m_currentKeys.insert(name);
    // Modifier presses reach here too and republish the set unchanged.
    schedulePublish();
}

void HintKeyMonitor::handleKeyRelease(const QKeyEvent &event)
{
    // X11 auto-repeat sends a release before every repeated press; the key is still held.
    if (event.isAutoRepeat())
        return;
    const QString name = hintKeyName(event);
    if (!name.isEmpty())
        m_currentKeys.remove(name);
    schedulePublish();
}

void HintKeyMonitor::schedulePublish()
{
    QTimer::singleShot(0, this, [this] {
        m_publishedKeys = m_currentKeys;
        Q_EMIT pressedKeysChanged(m_publishedKeys);
    });
}

QString HintKeyMonitor::hintKeyName(const QKeyEvent &event)
{
    switch (event.key()) {
    case Qt::Key_Return:
        return QString::fromUtf8(enterKey);
    case Qt::Key_Tab:
        return QString::fromUtf8(tabKey);
    case Qt::Key_Down:
        return QString::fromUtf8(downKey);
    case Qt::Key_Up:
        return QString::fromUtf8(upKey);
    default:
        // The keypad's Enter (Qt::Key_Enter) is a different key and lights nothing.
        return {};
    }
}
