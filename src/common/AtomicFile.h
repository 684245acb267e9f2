#pragma once
// Replaces a file's contents at once: the bytes go to a temporary file that takes the file's
// name only when every byte reached it, so a failed write leaves the old file as it was.
#include <QByteArray>
#include <QString>

namespace AtomicFile {
// An empty text on success, else the reason.
QString write(const QString &path, const QByteArray &bytes);
} // namespace AtomicFile
