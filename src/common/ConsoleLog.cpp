#include "ConsoleLog.h"

#include <QMutex>
#include <QMutexLocker>
#include <cstdio>

namespace ConsoleLog {

void line(const char *component, const QString &message)
{
    static QMutex mutex; // lines from workers must not interleave
    const QByteArray text = QByteArray("[") + component + "] " + message.toUtf8() + '\n';
    QMutexLocker lock(&mutex);
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    std::fflush(stdout);
}

} // namespace ConsoleLog
