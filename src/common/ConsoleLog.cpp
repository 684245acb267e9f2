/*
 * Formats a diagnostic line and writes it to standard output, from any thread. The two public
 * functions differ only in the level they check, and a disabled level costs no formatting here.
 */
#include "ConsoleLog.h"

#include <QByteArrayView>
#include <QLoggingCategory>
#include <QMutex>
#include <QMutexLocker>
#include <cstdio>

namespace {

void write(const QLoggingCategory &category, const QString &message)
{
    static QMutex mutex; // lines from workers must not interleave
    const QByteArrayView name(category.categoryName());
    // Without a dot lastIndexOf() gives -1, so the slice starts at 0 and keeps the whole name.
    const QByteArrayView component = name.sliced(name.lastIndexOf('.') + 1);
    const QByteArray text = "[" + component.toByteArray() + "] " + message.toUtf8() + '\n';
    QMutexLocker lock(&mutex);
    std::fwrite(text.constData(), 1, size_t(text.size()), stdout);
    // Flushed under the same lock, so the line appears at once even when the output is a pipe.
    std::fflush(stdout);
}

} // namespace

namespace ConsoleLog {

void line(const QLoggingCategory &category, const QString &message)
{
    if (category.isInfoEnabled())
        write(category, message);
}

void debugLine(const QLoggingCategory &category, const QString &message)
{
    if (category.isDebugEnabled())
        write(category, message);
}

} // namespace ConsoleLog
