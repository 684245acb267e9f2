/*
 * Puts a static handler in front of the current Qt message handler, records each message under a
 * mutex and passes it on. The handler is a plain function, so a file-scope pointer leads it to the
 * live object; captures must therefore not overlap.
 */
#include "LogCapture.h"

#include <QMutexLocker>

namespace {
LogCapture *activeCapture = nullptr;
}

LogCapture::LogCapture()
{
    // Set before the handler is installed, so the first message already finds its capture.
    activeCapture = this;
    m_previous = qInstallMessageHandler(&LogCapture::handler);
}

LogCapture::~LogCapture()
{
    qInstallMessageHandler(m_previous);
    activeCapture = nullptr;
}

QStringList LogCapture::lines() const
{
    QMutexLocker lock(&m_mutex);
    return m_lines;
}

int LogCapture::count(const QString &text) const
{
    QMutexLocker lock(&m_mutex);
    int found = 0;
    for (const QString &line : m_lines) {
        if (line.contains(text))
            ++found;
    }
    return found;
}

void LogCapture::clear()
{
    QMutexLocker lock(&m_mutex);
    m_lines.clear();
}

void LogCapture::handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    LogCapture *capture = activeCapture;
    if (!capture)
        return;
    {
        QMutexLocker lock(&capture->m_mutex);
        capture->m_lines.append(
            QString::fromUtf8(context.category ? context.category : "default") + QStringLiteral(": ") + message);
    }
    // The lock is released by now, so a slow previous handler does not hold up other threads or
    // lines().
    if (capture->m_previous)
        capture->m_previous(type, context, message);
}
