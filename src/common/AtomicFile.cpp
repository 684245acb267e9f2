#include "AtomicFile.h"

#include <QSaveFile>
#include <cerrno>
#include <cstring>

namespace AtomicFile {

QString write(const QString &path, const QByteArray &bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return file.errorString();
    // A short text stays in the write buffer, and commit() would rename the temporary file
    // even when flushing that buffer fails: the flush is checked first.
    errno = 0;
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        // A write cut short (a full disk, a size limit) leaves Qt without a reason; the system has one.
        const int code = errno;
        return code != 0 ? QString::fromLocal8Bit(std::strerror(code)) : file.errorString();
    }
    if (!file.commit())
        return file.errorString();
    return {};
}

} // namespace AtomicFile
