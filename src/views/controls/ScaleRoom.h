#pragma once
// Room around a button's frame for its hover growth (a scale of 1.05 about the centre), so
// the grown button is not clipped by its own widget.
#include <QMargins>
#include <QSize>
#include <QtMath>

inline QMargins scaleRoom(const QSize &frame)
{
    constexpr qreal growth = 0.05;
    const int horizontal = qCeil(frame.width() * growth / 2);
    const int vertical = qCeil(frame.height() * growth / 2);
    return {horizontal, vertical, horizontal, vertical};
}
