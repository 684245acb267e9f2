#pragma once
// What part of a translucent top-level window takes the pointer, and whether the desktop can
// show its transparent pixels at all. On X11 the first is the window's input shape and the
// second the presence of a compositing manager (an owner of _NET_WM_CM_S0); elsewhere every
// pixel takes the pointer and transparency is taken to work.
#include <QRegion>

class QWidget;

namespace WindowShape {

bool compositingActive();

// region: in the window's own coordinates; an empty region gives the whole window back.
void setInputRegion(QWidget *window, const QRegion &region);

} // namespace WindowShape
