#include "NoteFileWriter.h"

#include "services/NoteWriteError.h"

#include <QFile>
#include <QRandomGenerator>
#include <QRegularExpression>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

namespace {

// A hidden name, so that no half-written note shows in the vault or reaches the index.
const QString temporaryPrefix = QStringLiteral(".mirvale-note-");
const QString temporarySuffix = QStringLiteral(".tmp");

[[noreturn]] void throwSystemError(int error)
{
    throw NoteWriteError(qt_error_string(error));
}

// A hidden file in the target folder that is removed again unless it was given its name.
class TemporaryNote {
public:
    TemporaryNote(const QString &folderPath, const QByteArray &bytes)
    {
        int fd = -1;
        while (fd < 0) {
            const QString name = temporaryPrefix
                + QStringLiteral("%1").arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0'))
                + temporarySuffix;
            m_path = QFile::encodeName(folderPath + QLatin1Char('/') + name);
            fd = ::open(m_path.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd < 0 && errno != EEXIST)
                throwSystemError(errno);
        }
        const int error = writeAll(fd, bytes);
        if (::close(fd) != 0 && error == 0) {
            const int closeError = errno;
            ::unlink(m_path.constData());
            throwSystemError(closeError);
        }
        if (error != 0) {
            ::unlink(m_path.constData());
            throwSystemError(error);
        }
    }

    ~TemporaryNote()
    {
        if (!m_named)
            ::unlink(m_path.constData());
    }

    TemporaryNote(const TemporaryNote &) = delete;
    TemporaryNote &operator=(const TemporaryNote &) = delete;

    const QByteArray &path() const { return m_path; }
    void markNamed() { m_named = true; }

private:
    static int writeAll(int fd, const QByteArray &bytes)
    {
        const char *data = bytes.constData();
        qsizetype left = bytes.size();
        while (left > 0) {
            const ssize_t written = ::write(fd, data, size_t(left));
            if (written < 0) {
                if (errno == EINTR)
                    continue;
                return errno;
            }
            data += written;
            left -= written;
        }
        return ::fsync(fd) == 0 ? 0 : errno;
    }

    QByteArray m_path;
    bool m_named = false;
};

enum class Naming { done, taken };

// Gives the file its final name unless a file of that name exists.
Naming nameWithoutReplacing(const QByteArray &source, const QByteArray &target)
{
#if defined(__linux__)
    if (::renameat2(AT_FDCWD, source.constData(), AT_FDCWD, target.constData(), RENAME_NOREPLACE) == 0)
        return Naming::done;
    if (errno == EEXIST)
        return Naming::taken;
    // Older kernels and some file systems do not know the flag; a hard link refuses to
    // replace a file just as well.
    if (errno != EINVAL && errno != ENOSYS)
        throwSystemError(errno);
#endif
    if (::link(source.constData(), target.constData()) != 0) {
        if (errno == EEXIST)
            return Naming::taken;
        throwSystemError(errno);
    }
    // The note has both names now; the old one goes, and if it cannot, the note is still there.
    ::unlink(source.constData());
    return Naming::done;
}

// Only a single path component keeps the note directly inside the folder; the bytes the
// system sees are checked, not the text they were made from.
bool isPlainName(const QByteArray &encodedName)
{
    return !encodedName.isEmpty() && encodedName != "." && encodedName != ".." && !encodedName.contains('/')
        && !encodedName.contains('\0');
}

} // namespace

QString NoteFileWriter::write(const QString &folderPath, const NoteFileName &name, const QByteArray &bytes)
{
    TemporaryNote temporary(folderPath, bytes);
    const QString target = moveToFreeName(folderPath, temporary.path(), name);
    temporary.markNamed();
    return target;
}

QString NoteFileWriter::moveToFreeName(
    const QString &folderPath, const QByteArray &encodedPath, const NoteFileName &name)
{
    for (int attempt = 1;; ++attempt) {
        const QString fileName = name.candidate(attempt);
        if (!isPlainName(QFile::encodeName(fileName)))
            throw NoteWriteError(QStringLiteral("The note's file name would place it outside the vault folder."));
        const QString target = folderPath + QLatin1Char('/') + fileName;
        if (nameWithoutReplacing(encodedPath, QFile::encodeName(target)) == Naming::done)
            return target;
    }
}

bool NoteFileWriter::isTemporaryFileName(const QString &fileName)
{
    static const QRegularExpression temporaryName(
        QRegularExpression::anchoredPattern(QRegularExpression::escape(temporaryPrefix) + QStringLiteral("[0-9a-f]{16}")
            + QRegularExpression::escape(temporarySuffix)));
    return temporaryName.match(fileName).hasMatch();
}
