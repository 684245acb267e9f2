/*
 * Wraps one view in a frameless tool window and ties a shape helper to both. A hide request from
 * the view hides the window first and then emits hiddenAfterOpening, so listeners find it already
 * hidden. The workspace request is repeated on each show.
 */
#include "views/command/window/FloatingWindow.h"

#include "platform/window/WindowWorkspaces.h"
#include "views/command/window/FloatingWindowShape.h"
#include "views/command/window/FloatingWindowView.h"

#include <QVBoxLayout>

FloatingWindow::FloatingWindow(QWidget *parent)
    : FloatingWindow(FloatingWindowServices::shared(), parent)
{
}

FloatingWindow::FloatingWindow(const FloatingWindowServices &services, QWidget *parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , m_view(new FloatingWindowView(services))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setWindowTitle(QStringLiteral("Mirvale"));
    resize(windowWidth, windowHeight);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    // Created after addWidget, which makes the view a child of this window: the helper maps view
    // coordinates to the window and needs that relation.
    m_shape = new FloatingWindowShape(this, m_view);
    // An explicit hide, not a toggle: a window already hidden stays hidden.
    connect(m_view, &FloatingWindowView::hideRequested, this, [this] {
        hide();
        Q_EMIT hiddenAfterOpening();
    });
}

void FloatingWindow::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    WindowWorkspaces::showOnAllWorkspaces(this);
}
