#include "ToastManager.h"
#include "common/SharedInstance.h"

#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <limits>

namespace {

// A toast's duration is given in seconds; a timer holds at most an int of milliseconds.
std::chrono::milliseconds timerDurationOf(double seconds)
{
    if (!(seconds > 0))
        return {};
    return std::chrono::milliseconds(
        std::lround(std::min(seconds, double(std::numeric_limits<int>::max()) / 1000) * 1000));
}

} // namespace

ToastManager &ToastManager::shared()
{
    return SharedInstance<ToastManager>::current();
}

ToastManager::ToastManager(QObject *parent)
    : QObject(parent)
{
}

void ToastManager::showSuccess(const QString &message, double duration)
{
    show(Toast(message, ToastType::success, duration));
}

void ToastManager::showWarning(const QString &message, double duration)
{
    show(Toast(message, ToastType::warning, duration));
}

void ToastManager::showError(const QString &message, double duration)
{
    show(Toast(message, ToastType::error, duration));
}

void ToastManager::show(const Toast &toast)
{
    // Cleared first, so the view sees the old toast leave and the new one arrive.
    setCurrentToast(std::nullopt);
    setCurrentToast(toast);
    // Timers are never cancelled: a stale one finds another identifier and does nothing.
    QTimer::singleShot(timerDurationOf(toast.duration()), Qt::PreciseTimer, this, [this, id = toast.id()] {
        if (m_currentToast && m_currentToast->id() == id)
            dismiss();
    });
}

void ToastManager::dismiss()
{
    setCurrentToast(std::nullopt);
}

void ToastManager::showObsidianError(const QString &message)
{
    showError(QStringLiteral("Can't create a note: ") + message);
}

void ToastManager::showFolderNotFound(const QString &path)
{
    showError(QStringLiteral("Can't find the folder: ") + path);
}

void ToastManager::showSettingsRequired()
{
    showWarning(QStringLiteral("Set up this command first in the app settings"));
}

void ToastManager::showObsidianSuccess()
{
    showSuccess(QStringLiteral("Note created successfully!"));
}

void ToastManager::setCurrentToast(const std::optional<Toast> &toast)
{
    m_currentToast = toast;
    Q_EMIT currentToastChanged();
}
