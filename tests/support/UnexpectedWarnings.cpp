#include "UnexpectedWarnings.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>
#include <mutex>

namespace {

// Warnings that are not ours to mend, each as a pattern for the start of the message.
struct AllowedWarning {
    const char *pattern;
    const char *reason;
};

constexpr AllowedWarning allowedWarnings[] = {
    {"This plugin does not support ",
        "the offscreen platform of the widget tests cannot raise windows, pass on size hints or shape "
        "windows; a window system can, and the end-to-end runs check the program's log there"},
    {"QObject::connect: No such signal QPlatformNativeInterface::systemTrayWindowChanged",
        "Qt's tray icon listens for a tray that appears later through a signal of the X11 platform, "
        "which the offscreen platform lacks"},
    {"QNetworkReplyImplPrivate::error: Internal problem, this method must only be called once",
        "Qt 6.4's HTTP reply reports a connection that the loopback update server dropped a second "
        "time, from its own queued event; the fetcher hands on the first outcome only"},
};

// Matches a message unless it begins with an allowed warning.
const QRegularExpression &unexpectedWarning()
{
    static const QRegularExpression pattern = [] {
        QStringList allowed;
        for (const AllowedWarning &warning : allowedWarnings)
            allowed.append(QString::fromUtf8(warning.pattern));
        return QRegularExpression(QStringLiteral("\\A(?!(?:") + allowed.join(u'|') + QStringLiteral("))"));
    }();
    return pattern;
}

QtMessageHandler testLibHandler = nullptr;
std::recursive_mutex handlerMutex;
QByteArray armedTest;

// Qt Test forgets its fail-on-warning patterns after each test function and each data row, so
// they are set again before the first warning of the next one reaches it.
void armForTheRunningTest()
{
    const char *function = QTest::currentTestFunction();
    if (!function)
        return;
    const char *tag = QTest::currentDataTag();
    const QByteArray test = QByteArray(function) + '\0' + QByteArray(tag ? tag : "");
    if (test == armedTest)
        return;
    armedTest = test;
    QTest::failOnWarning(unexpectedWarning());
}

void handler(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const std::lock_guard lock(handlerMutex);
    if (type == QtWarningMsg)
        armForTheRunningTest();
    testLibHandler(type, context, message);
}

} // namespace

namespace UnexpectedWarnings {

int exec(QObject *testObject, int argc, char **argv)
{
    // qExec's own three steps, with this handler in front of the one qInit installs.
    QTest::qInit(testObject, argc, argv);
    testLibHandler = qInstallMessageHandler(handler);
    const int failures = QTest::qRun();
    qInstallMessageHandler(testLibHandler);
    QTest::qCleanup();
    return failures;
}

} // namespace UnexpectedWarnings
