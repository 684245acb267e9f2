/*
 * Builds the message for each failure code; only writeFailed includes the stored detail.
 */
#include "index/IndexError.h"

QString IndexError::description() const
{
    switch (m_code) {
    case Code::enumerationFailed:
        break;
    case Code::writeFailed:
        return QStringLiteral("The index could not be written: ") + m_detail;
    }
    return QStringLiteral("Failed to enumerate files");
}
