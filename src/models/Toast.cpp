/*
 * Maps a toast kind to its symbol name and gives each newly constructed toast a random identifier,
 * which equality compares along with the rest.
 */
#include "Toast.h"

QString iconOf(ToastType type)
{
    switch (type) {
    case ToastType::success:
        return QStringLiteral("checkmark.circle.fill");
    case ToastType::warning:
        return QStringLiteral("exclamationmark.triangle.fill");
    case ToastType::error:
        // Error leaves the switch to share the final return, which also serves a value outside the
        // enumeration.
        break;
    }
    return QStringLiteral("xmark.circle.fill");
}

Toast::Toast(QString message, ToastType type, double durationSeconds)
    : m_id(QUuid::createUuid())
    , m_message(std::move(message))
    , m_type(type)
    , m_duration(durationSeconds)
{
}
