/*
 * Keeps its own copy of a toast, fills its child widgets from it once, and paints the banner
 * behind them. Nothing here updates the children later, so a different toast needs a new view. A
 * click on the close button and a left release on the banner both end in dismissRequested. The
 * view neither hides nor deletes itself; that is left to whoever handles the signal.
 */
#include "views/command/toast/ToastView.h"

#include "models/ToastColors.h"
#include "views/controls/HoverCursor.h"
#include "views/controls/SingleButton.h"
#include "views/controls/SymbolView.h"
#include "views/controls/Theme.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {

constexpr int paddingX = 16;
constexpr int paddingY = 12;
constexpr int spacing = 12;
constexpr qreal bottomRadius = 12;

QPainterPath bannerShape(const QRectF &rect)
{
    // Square top corners, rounded bottom corners.
    QPainterPath path;
    path.moveTo(rect.topLeft());
    path.lineTo(rect.topRight());
    path.lineTo(rect.right(), rect.bottom() - bottomRadius);
    // Qt counts angles anticlockwise from three o'clock, so 0 with a sweep of -90 runs clockwise
    // from the right edge to the bottom. For a 200 by 50 banner the arc goes from (200, 38) to
    // (188, 50).
    path.arcTo(
        rect.right() - 2 * bottomRadius, rect.bottom() - 2 * bottomRadius, 2 * bottomRadius, 2 * bottomRadius, 0, -90);
    path.lineTo(rect.left() + bottomRadius, rect.bottom());
    // From the bottom (270) clockwise to the left edge: (12, 50) to (0, 38) in the same banner.
    path.arcTo(rect.left(), rect.bottom() - 2 * bottomRadius, 2 * bottomRadius, 2 * bottomRadius, 270, -90);
    path.closeSubpath();
    return path;
}

} // namespace

ToastView::ToastView(const Toast &toast, QWidget *parent)
    : QWidget(parent)
    , m_toast(toast)
    , m_icon(new SymbolView(iconOf(toast.type()), 16, iconColorOf(toast.type()), this))
    , m_message(new QLabel(this))
    , m_closeButton(new SingleButton(
          QStringLiteral("xmark"), 12, Theme::white(0.8), Theme::white(), SingleButtonSize::regular, this))
{
    // Messages come from anywhere (file names, error texts): never read as rich text.
    m_message->setTextFormat(Qt::PlainText);
    m_message->setText(toast.message());
    m_message->setWordWrap(true);
    m_message->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_message->setFont(Theme::font(13));
    QPalette palette = m_message->palette();
    palette.setColor(QPalette::WindowText, Theme::white());
    m_message->setPalette(palette);
    m_message->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Label and icon are skipped when Qt looks for the widget under the pointer, so clicks on them
    // go straight to the banner.
    m_message->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_icon->setAttribute(Qt::WA_TransparentForMouseEvents);

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(paddingX, paddingY, paddingX, paddingY);
    layout->setSpacing(spacing);
    layout->addWidget(m_icon, 0, Qt::AlignVCenter);
    layout->addWidget(m_message, 1);
    layout->addWidget(m_closeButton, 0, Qt::AlignVCenter);

    new HoverCursor(this, Qt::PointingHandCursor);
    connect(m_closeButton, &SingleButton::clicked, this, &ToastView::dismissRequested);
}

void ToastView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillPath(bannerShape(QRectF(rect())), colorOf(m_toast.type()));
}

void ToastView::mouseReleaseEvent(QMouseEvent *event)
{
    // The release goes to the widget that was pressed even after the pointer has left it, so
    // dragging off the banner cancels the click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        Q_EMIT dismissRequested();
    event->accept();
}
