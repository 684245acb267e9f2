#pragma once
// Records the log lines of the program while it lives, so that a test can assert what was logged.
// Lines from worker threads are recorded too.
#include <QMutex>
#include <QString>
#include <QStringList>
#include <QtMessageHandler>

class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture &) = delete;
    LogCapture &operator=(const LogCapture &) = delete;

    // Each line is "category: message".
    QStringList lines() const;
    // Number of recorded lines that contain the text.
    int count(const QString &text) const;
    bool contains(const QString &text) const { return count(text) > 0; }
    void clear();

private:
    static void handler(QtMsgType type, const QMessageLogContext &context, const QString &message);

    mutable QMutex m_mutex;
    QStringList m_lines;
    QtMessageHandler m_previous = nullptr;
};
