#pragma once
// Helpers every test program shares: application names, a clean settings store and
// small file fixtures. CTest already gives each program its own HOME and XDG folders.
#include <QByteArray>
#include <QString>

namespace TestSupport {

// Sets the organisation and application names the product uses and turns on
// QStandardPaths' test mode. Call first in initTestCase().
void prepareApplication();

// Removes every key of the application's settings.
void clearSettings();

// Writes bytes to dir/relativePath, creating folders; fails the test on error.
void writeFile(const QString &dir, const QString &relativePath, const QByteArray &bytes);
QByteArray readFile(const QString &path);

} // namespace TestSupport
