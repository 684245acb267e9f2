#pragma once
// Captures what the process writes to standard output while the object lives, so that a
// test can check the diagnostic lines the user would see in a terminal.
#include <QString>
#include <QTemporaryFile>

class StdoutCapture {
public:
    StdoutCapture();
    ~StdoutCapture();
    StdoutCapture(const StdoutCapture &) = delete;
    StdoutCapture &operator=(const StdoutCapture &) = delete;

    // Everything written so far.
    QString text();

private:
    QTemporaryFile m_file;
    int m_savedStdout = -1;
};
