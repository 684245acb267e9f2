/*
 * Keeps an overlay widget aligned with a control by filtering the events of the control and of its
 * ancestors up to the host. findHost() chooses the host, rebuilds the list of watched ancestors
 * and makes the ring a child of the host. Every geometry, visibility or focus event then leads to
 * follow(), which either hides the ring or places it anew. A parent change anywhere in the chain
 * starts again at findHost(), because both the host and the watched widgets may differ.
 */
#include "views/controls/FocusRing.h"

#include "views/controls/Theme.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

// The widget a scroll area scrolls: drawn in it, the ring moves with the content.
bool isScrolledContent(const QWidget *widget)
{
    const QWidget *viewport = widget->parentWidget();
    return viewport && qobject_cast<const QAbstractScrollArea *>(viewport->parentWidget());
}

} // namespace

FocusRing *FocusRing::attach(QWidget *control, qreal radius)
{
    return new FocusRing(control, radius);
}

FocusRing::FocusRing(QWidget *control, qreal radius)
    : QWidget(nullptr)
    , m_control(control)
    , m_radius(radius)
{
    // The ring lies on top of the control and its surroundings, so it must let clicks through and
    // never take the focus it is there to show.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    setFocusPolicy(Qt::NoFocus);
    control->installEventFilter(this);
    // Goes with the control, whichever of the two is deleted first.
    connect(control, &QObject::destroyed, this, &QObject::deleteLater);
    findHost();
}

// Climbs from the control's parent to the first window or scrolled content. For a button in a
// panel in a scroll area's content, the panel and the content are watched and the content becomes
// the host. A control without a parent gives no host: the ring stays hidden until the control's
// own ParentChange arrives.
void FocusRing::findHost()
{
    // The old filters go first, so ancestors the control has left no longer move the ring. The
    // links are guarded pointers because an ancestor may have been deleted meanwhile.
    for (const QPointer<QWidget> &link : std::as_const(m_chain)) {
        if (link)
            link->removeEventFilter(this);
    }
    m_chain.clear();
    QWidget *host = m_control ? m_control->parentWidget() : nullptr;
    while (host && !host->isWindow() && !isScrolledContent(host)) {
        m_chain.append(host);
        host->installEventFilter(this);
        host = host->parentWidget();
    }
    // A window now may be put into a layout later: then the ring moves up with it.
    if (host) {
        m_chain.append(host);
        host->installEventFilter(this);
    }
    hide();
    setParent(host);
    follow();
}

bool FocusRing::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::ParentChange:
        findHost();
        break;
    case QEvent::FocusIn:
    case QEvent::FocusOut:
    case QEvent::Move:
    // Ancestors are watched for this: when only a parent moves, the control's position in the host
    // changes but the control itself gets no Move event.
    case QEvent::Resize:
    case QEvent::Show:
    case QEvent::Hide:
        follow();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

void FocusRing::follow()
{
    QWidget *host = parentWidget();
    if (!m_control || !host || !m_control->hasFocus() || !m_control->isVisible()) {
        hide();
        return;
    }
    // mapTo() needs the host to be an ancestor of the control, which findHost() ensures.
    const QRect frame(m_control->mapTo(host, QPoint(0, 0)), m_control->size());
    setGeometry(frame.adjusted(-outset, -outset, outset, outset));
    show();
    // Siblings added to the host after the ring would otherwise cover it.
    raise();
}

void FocusRing::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on its path, so the path runs half a line width inside the widget. With a
    // control radius of 6 the path radius is 6 + 3 - 1 = 8, concentric with the control's corners;
    // a radius of 0 keeps the ring square.
    const qreal inset = lineWidth / 2;
    const qreal radius = m_radius > 0 ? m_radius + outset - inset : 0;
    QPainterPath ring;
    ring.addRoundedRect(QRectF(rect()).adjusted(inset, inset, -inset, -inset), radius, radius);
    painter.setPen(QPen(Theme::accent(), lineWidth));
    painter.drawPath(ring);
}
