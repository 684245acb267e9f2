#include "views/command/window/FloatingWindowShape.h"

#include "platform/window/WindowShape.h"
#include "views/command/window/FloatingWindowView.h"

#include <QEvent>
#include <QWidget>

FloatingWindowShape::FloatingWindowShape(QWidget *window, FloatingWindowView *view)
    : QObject(window)
    , m_window(window)
    , m_view(view)
{
    m_compositorCheck.setInterval(compositorCheckMs);
    connect(&m_compositorCheck, &QTimer::timeout, this, &FloatingWindowShape::checkCompositor);
    connect(view, &FloatingWindowView::shapeChanged, this, &FloatingWindowShape::refresh);
    window->installEventFilter(this);
}

bool FloatingWindowShape::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Show) {
        m_compositing = WindowShape::compositingActive();
        // A shape set before the window existed on the server, or for another compositor, is
        // set again now.
        m_inputRegion = QRegion();
        refresh();
        m_compositorCheck.start();
    } else if (watched == m_window && event->type() == QEvent::Hide) {
        m_compositorCheck.stop();
    }
    return false;
}

void FloatingWindowShape::checkCompositor()
{
    const bool compositing = WindowShape::compositingActive();
    if (compositing == m_compositing)
        return;
    m_compositing = compositing;
    refresh();
}

void FloatingWindowShape::refresh()
{
    const QPoint offset = m_view->mapTo(m_window, QPoint());
    const QRegion card = m_view->cardRegion().translated(offset);
    const QRegion input = m_view->takesClicksBesideCard() ? QRegion(m_window->rect()) : card;
    if (input != m_inputRegion) {
        m_inputRegion = input;
        WindowShape::setInputRegion(m_window, input);
    }
    m_cutToCard = !m_compositing;
    if (m_cutToCard)
        m_window->setMask(card);
    else if (!m_window->mask().isEmpty())
        m_window->clearMask();
}
