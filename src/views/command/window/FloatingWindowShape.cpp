/*
 * Derives the input region, the mask and the pointer hold together in refresh, from the view's
 * card and the compositor's state. That runs when the view reports a new shape, on each show, and
 * when the probe's answer changes; a timer repeats the probe between show and hide. The last
 * requested region and hold are remembered so that unchanged ones are not sent again.
 */
#include "views/command/window/FloatingWindowShape.h"

#include "platform/window/WindowShape.h"
#include "views/command/window/FloatingWindowView.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

FloatingWindowShape::FloatingWindowShape(QWidget *window, FloatingWindowView *view)
    : QObject(window)
    , m_window(window)
    , m_view(view)
    , m_probe(&WindowShape::compositingActive)
{
    m_compositorCheck.setInterval(compositorCheckMs);
    connect(&m_compositorCheck, &QTimer::timeout, this, &FloatingWindowShape::checkCompositor);
    connect(view, &FloatingWindowView::shapeChanged, this, &FloatingWindowShape::refresh);
    window->installEventFilter(this);
}

void FloatingWindowShape::setCompositorProbe(CompositorProbe probe)
{
    // The probe must be callable, since it is run at once: an empty std::function would throw.
    m_probe = std::move(probe);
    checkCompositor();
}

bool FloatingWindowShape::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != m_window)
        return false;
    switch (event->type()) {
    case QEvent::Show:
        m_compositing = m_probe();
        // A shape set before the window existed on the server, or for another compositor, is
        // set again now.
        m_inputRegion = QRegion();
        // Forgotten without a release, so that holdPointer sees a change and sends the request
        // again if a dropdown is open.
        m_holdsPointer = false;
        refresh();
        m_compositorCheck.start();
        break;
    case QEvent::WindowActivate:
        // The server refuses a hold before the window is on screen; active, it surely is.
        if (m_holdsPointer && m_window->windowHandle())
            m_window->windowHandle()->setMouseGrabEnabled(true);
        break;
    case QEvent::Hide:
        m_compositorCheck.stop();
        holdPointer(false);
        break;
    case QEvent::MouseButtonPress:
        // Only a held pointer brings a click from outside the window; the view covers the rest.
        if (!m_window->rect().contains(static_cast<QMouseEvent *>(event)->position().toPoint())) {
            m_view->tapBesideCard();
            return true;
        }
        break;
    default:
        break;
    }
    return false;
}

void FloatingWindowShape::checkCompositor()
{
    const bool compositing = m_probe();
    if (compositing == m_compositing)
        return;
    m_compositing = compositing;
    refresh();
}

void FloatingWindowShape::refresh()
{
    // The view reports its card in its own coordinates, while region and mask are set in the
    // window's.
    const QPoint offset = m_view->mapTo(m_window, QPoint());
    const QRegion card = m_view->cardRegion().translated(offset);
    const bool besideCard = m_view->takesClicksBesideCard();
    const QRegion input = besideCard ? QRegion(m_window->rect()) : card;
    if (input != m_inputRegion) {
        m_inputRegion = input;
        WindowShape::setInputRegion(m_window, input);
    }
    m_cutToCard = !m_compositing;
    // The shadow lies outside the card, where a mask would cut it off. This call only repaints the
    // view, so it does not lead back into refresh.
    m_view->setShadowShown(m_compositing);
    if (m_cutToCard)
        m_window->setMask(card);
    else if (!m_window->mask().isEmpty())
        m_window->clearMask();
    // With a compositor no hold is needed, as the input region already spans the window while a
    // dropdown is open.
    holdPointer(m_cutToCard && besideCard && m_window->isVisible());
}

void FloatingWindowShape::holdPointer(bool hold)
{
    if (hold == m_holdsPointer)
        return;
    // Recorded even when there is no native window yet; the WindowActivate case then makes the
    // request later.
    m_holdsPointer = hold;
    if (QWindow *handle = m_window->windowHandle())
        handle->setMouseGrabEnabled(hold);
}
