#pragma once
// Helpers every test program shares: application names, a clean settings store and
// small file fixtures. CTest already gives each program its own HOME and XDG folders.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <chrono>

namespace TestSupport {

// Sets the organisation and application names the product uses and turns on
// QStandardPaths' test mode. Call first in initTestCase().
void prepareApplication();

// Removes every key of the application's settings.
void clearSettings();

// Runs the event loop until every timer of this thread started before the call, with at most this
// interval, has fired, however busy the machine: due timers fire in the order they fall due, and one
// started now, a little longer, falls due after them. For checking that what such a timer does
// has not happened, where a fixed wait could end before the timer fires.
void waitPastTimers(std::chrono::milliseconds interval);

// Expects a click that the widget refuses, as a disabled one must: Qt Test warns of the press and
// the release that nobody accepted. Call before the click.
void expectRefusedClick();

// Writes bytes to dir/relativePath, creating folders; fails the test on error.
void writeFile(const QString &dir, const QString &relativePath, const QByteArray &bytes);
QByteArray readFile(const QString &path);

// The names of templates, notes or anything else with a name, in their order.
template<typename List> QStringList namesOf(const List &items)
{
    QStringList names;
    for (const auto &item : items)
        names.append(item.name);
    return names;
}

} // namespace TestSupport
