#pragma once
// A short user message with a kind and a lifetime, shown one at a time.
#include <QMetaType>
#include <QString>
#include <QUuid>

enum class ToastType { success, warning, error };

// The system symbol the toast view draws for a kind (colours: models/ToastColors.h).
QString iconOf(ToastType type);

class Toast {
public:
    // The identifier is fresh, so two toasts built from the same arguments are different toasts.
    Toast(QString message, ToastType type, double durationSeconds);

    QUuid id() const { return m_id; }
    QString message() const { return m_message; }
    ToastType type() const { return m_type; }
    // Seconds the toast stays before it is dismissed automatically.
    double duration() const { return m_duration; }

    friend bool operator==(const Toast &, const Toast &) = default;

private:
    QUuid m_id;
    QString m_message;
    ToastType m_type;
    double m_duration;
};

Q_DECLARE_METATYPE(Toast)
