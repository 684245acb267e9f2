#pragma once
// Holds the one toast on screen and dismisses it after its duration (GUI thread only).
// The manager only changes state; the view animates each change (0.3 s ease-in-out).
#include "models/Toast.h"

#include <QObject>
#include <optional>

class ToastManager : public QObject {
    Q_OBJECT
    Q_PROPERTY(std::optional<Toast> currentToast READ currentToast NOTIFY currentToastChanged)
public:
    static constexpr double successDuration = 2.0;
    static constexpr double warningDuration = 2.0;
    static constexpr double errorDuration = 3.0;

    static ToastManager &shared();
    explicit ToastManager(QObject *parent = nullptr);

    std::optional<Toast> currentToast() const { return m_currentToast; }

    void showSuccess(const QString &message, double duration = successDuration);
    void showWarning(const QString &message, double duration = warningDuration);
    void showError(const QString &message, double duration = errorDuration);
    // Replaces any current toast at once; the toast's own timer removes it later, unless
    // another toast has taken its place by then.
    void show(const Toast &toast);
    void dismiss();

    void showObsidianError(const QString &message);
    void showFolderNotFound(const QString &path);
    void showSettingsRequired();
    void showObsidianSuccess();

Q_SIGNALS:
    void currentToastChanged();

private:
    void setCurrentToast(const std::optional<Toast> &toast);

    std::optional<Toast> m_currentToast;
};
