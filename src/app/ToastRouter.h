#pragma once
// Where a toast shows: the windows of Mirvale that are shown draw it in their overlays; when
// none is shown, the desktop's notifications carry it as well, so that no outcome is seen only
// in a hidden window. GUI thread only.
#include <QObject>
#include <QUuid>
#include <functional>

class DesktopNotifier;
class ToastManager;

class ToastRouter : public QObject {
    Q_OBJECT
public:
    // toastWindowShown tells whether a window with a toast overlay is on screen.
    ToastRouter(ToastManager &toasts, DesktopNotifier &notifier, std::function<bool()> toastWindowShown,
        QObject *parent = nullptr);

private:
    void currentToastChanged();

    ToastManager &m_toasts;
    DesktopNotifier &m_notifier;
    std::function<bool()> m_toastWindowShown;
    QUuid m_lastToastId;
};
