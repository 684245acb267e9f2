/*
 * Listens for changes of the current toast and passes a new one to the desktop when no toast
 * window is shown.
 */
#include "ToastRouter.h"

#include "platform/notification/DesktopNotifier.h"
#include "services/ToastManager.h"

ToastRouter::ToastRouter(
    ToastManager &toasts, DesktopNotifier &notifier, std::function<bool()> toastWindowShown, QObject *parent)
    : QObject(parent)
    , m_toasts(toasts)
    , m_notifier(notifier)
    , m_toastWindowShown(std::move(toastWindowShown))
{
    connect(&m_toasts, &ToastManager::currentToastChanged, this, &ToastRouter::currentToastChanged);
}

void ToastRouter::currentToastChanged()
{
    // Each toast arrives once; its removal and the clearing before it change nothing here.
    const std::optional<Toast> toast = m_toasts.currentToast();
    if (!toast || toast->id() == m_lastToastId)
        return;
    // Recorded before the windows are asked, so a toast first seen in a window is not sent to the
    // desktop when that window hides later.
    m_lastToastId = toast->id();
    if (!m_toastWindowShown())
        m_notifier.notify(*toast);
}
