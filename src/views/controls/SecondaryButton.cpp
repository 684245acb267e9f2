/*
 * Supplies the title colour and background that TextButton asks for. The title colour is worked
 * out from the enabled state on each call, while the background fill is the same in both states.
 */
#include "views/controls/SecondaryButton.h"

#include "views/controls/Theme.h"

#include <QPainter>
#include <QPainterPath>

SecondaryButton::SecondaryButton(const QString &title, ButtonSize size, QWidget *parent)
    : TextButton(title, size, parent)
{
}

QColor SecondaryButton::titleColor() const
{
    return isEnabled() ? Theme::primary(this) : Theme::gray();
}

void SecondaryButton::paintBackground(QPainter &painter, const QRectF &frame, qreal radius)
{
    QPainterPath path;
    path.addRoundedRect(frame, radius, radius);
    painter.fillPath(path, Theme::gray(0.2));
}
