#pragma once
// Keeps a window on every workspace of the desktop. On X11 this is the window manager's
// "all desktops" value of _NET_WM_DESKTOP; elsewhere it does nothing.
class QWidget;

namespace WindowWorkspaces {

// Call when the window is shown: the hint is set on the window and, for a window manager
// that reads it only at mapping time, also sent as a request.
void showOnAllWorkspaces(QWidget *window);

} // namespace WindowWorkspaces
