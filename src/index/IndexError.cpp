#include "index/IndexError.h"

QString IndexError::description() const
{
    switch (m_code) {
    case Code::enumerationFailed:
        break;
    }
    return QStringLiteral("Failed to enumerate files");
}
