/*
 * Two booleans, checked and box-hovered, decide the look, and three transitions carry the drawn
 * fill, stroke and mark towards it. A click reaches toggle() through the base class's clicked
 * signal, while mouse moves and leaving feed setBoxHovered(). Both end in moveLook(), which
 * computes its end values from the booleans, so these must be set before it is called. The
 * transitions' changed signals request the repaints, and paintEvent() draws whatever values they
 * hold at that moment.
 */
#include "views/controls/CustomCheckbox.h"

#include "views/controls/SymbolIcon.h"
#include "views/controls/Theme.h"
#include "views/controls/ValueTransition.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace {
constexpr int boxEdge = 18;
constexpr int labelGap = 8;
constexpr int transitionMs = 150;
constexpr int markSize = 10;
} // namespace

// targetFill() and targetStroke() already run in the initializer list. They read m_checked and
// m_boxHovered, which have their defaults by then because the class declares both ahead of the
// transitions.
CustomCheckbox::CustomCheckbox(std::optional<QString> label, QWidget *parent)
    : PressableControl(parent)
    , m_label(std::move(label))
    , m_fill(new ValueTransition(targetFill(), this))
    , m_stroke(new ValueTransition(targetStroke(), this))
    , m_mark(new ValueTransition(0.0, this))
{
    setFont(Theme::font(14));
    // Without tracking, moves arrive only while a button is held, and plain hovering would not
    // reach the box.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setKeyboardFocusable(Qt::TabFocus, 4);
    for (ValueTransition *transition : {m_fill, m_stroke, m_mark})
        connect(transition, &ValueTransition::changed, this, qOverload<>(&QWidget::update));
    connect(this, &PressableControl::clicked, this, &CustomCheckbox::toggle);
}

void CustomCheckbox::setChecked(bool checked)
{
    // An equal value leaves a running transition alone, so an owner that echoes toggled() back
    // through here does not cut the click's fade short.
    if (checked == m_checked)
        return;
    m_checked = checked;
    moveLook(0);
}

void CustomCheckbox::setLabel(std::optional<QString> label)
{
    m_label = std::move(label);
    updateGeometry();
    update();
}

QRect CustomCheckbox::boxRect() const
{
    // Centred vertically: in a row 30 pixels high the box starts at (30 - 18) / 2 = 6.
    return {0, (height() - boxEdge) / 2, boxEdge, boxEdge};
}

QSize CustomCheckbox::sizeHint() const
{
    if (!m_label)
        return {boxEdge, boxEdge};
    const QFontMetrics metrics(font());
    // A label 40 pixels wide gives 18 + 8 + 40 = 66.
    return {boxEdge + labelGap + metrics.horizontalAdvance(*m_label), qMax(boxEdge, metrics.height())};
}

void CustomCheckbox::toggle()
{
    m_checked = !m_checked;
    moveLook(transitionMs);
    // Emitted last, so a slot reads the new value from isChecked() and may revert it with
    // setChecked().
    Q_EMIT toggled(m_checked);
}

void CustomCheckbox::lookChanged(LookChange change)
{
    // Disabling drops the highlight at once, without waiting for the pointer to move or leave.
    if (change == LookChange::enabled && !isEnabled())
        setBoxHovered(false);
}

void CustomCheckbox::mouseMoveEvent(QMouseEvent *event)
{
    PressableControl::mouseMoveEvent(event);
    setBoxHovered(isEnabled() && boxRect().contains(event->position().toPoint()));
}

void CustomCheckbox::leaveEvent(QEvent *event)
{
    PressableControl::leaveEvent(event);
    setBoxHovered(false);
}

void CustomCheckbox::setBoxHovered(bool hovered)
{
    if (hovered == m_boxHovered)
        return;
    m_boxHovered = hovered;
    moveLook(transitionMs);
}

QColor CustomCheckbox::targetFill() const
{
    return m_checked ? Theme::accentAsset() : Theme::textBackground(this);
}

QColor CustomCheckbox::targetStroke() const
{
    if (m_checked)
        return Qt::transparent;
    // Opaque: at 3:1 or more against the white and the dark fill alike (a faint gray at 0.2 is
    // about 1.2:1); hovered, the label's colour at 0.6 is stronger still.
    return m_boxHovered ? Theme::withOpacity(Theme::primary(this), 0.6) : Theme::gray();
}

void CustomCheckbox::moveLook(int durationMs)
{
    m_fill->animateTo(targetFill(), durationMs);
    m_stroke->animateTo(targetStroke(), durationMs);
    m_mark->animateTo(m_checked ? 1.0 : 0.0, durationMs);
}

void CustomCheckbox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    painter.save();
    if (!isEnabled())
        painter.setOpacity(0.5);
    const QRectF box = boxRect();
    QPainterPath path;
    // Half a pixel in, the 1-pixel stroke covers exactly 0 to 18 and is not clipped at the
    // widget's edge.
    path.addRoundedRect(box.adjusted(0.5, 0.5, -0.5, -0.5), 4, 4);
    painter.fillPath(path, m_fill->color());
    painter.setPen(QPen(m_stroke->color(), 1));
    painter.drawPath(path);

    // The mark scales and fades in and out with the value.
    const qreal mark = m_mark->number();
    if (mark > 0) {
        const QPixmap symbol
            = SymbolIcon::pixmap(QStringLiteral("checkmark"), markSize, Theme::white(), devicePixelRatioF());
        const QSizeF size = symbol.deviceIndependentSize() * mark;
        // Multiplied, not replaced, to keep the disabled dimming: halfway through, a disabled mark
        // is drawn at 0.5 * 0.5 = 0.25.
        painter.setOpacity(painter.opacity() * mark);
        painter.drawPixmap(
            QRectF(box.center() - QPointF(size.width(), size.height()) / 2, size), symbol, symbol.rect());
    }
    painter.restore();

    if (m_label) {
        painter.setPen(isEnabled() ? Theme::primary(this) : Theme::secondary(this));
        const QRect labelArea = rect().adjusted(boxEdge + labelGap, 0, 0, 0);
        painter.drawText(labelArea, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, *m_label);
    }
}
