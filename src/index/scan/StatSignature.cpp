/*
 * Turns the result of stat into a signature that tells whether a file is still the one seen
 * before, and trusts it only if the file had been left alone for a while.
 */
#include "index/scan/StatSignature.h"

#include "index/text/FileNameCodec.h"

#include <algorithm>

#include <sys/stat.h>
#include <time.h>

namespace {

qint64 nanoseconds(const struct timespec &time)
{
    return qint64(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

} // namespace

StatSignature StatSignature::fromStat(const struct stat &status, qint64 seenAtNs)
{
    StatSignature signature;
    signature.modificationNs = nanoseconds(status.st_mtim);
    signature.changeNs = nanoseconds(status.st_ctim);
    signature.size = qint64(status.st_size);
    signature.inode = quint64(status.st_ino);
    signature.device = quint64(status.st_dev);
    const qint64 latest = std::max(signature.modificationNs, signature.changeNs);
    // A file changed just before it was looked at could change again without its times showing it.
    // A change time in the future gives a negative age.
    signature.trusted = seenAtNs - latest >= racyWindowNs;
    return signature;
}

std::optional<StatSignature> StatSignature::ofPath(const QString &path)
{
    // The clock is read before stat, so the age is not overstated.
    const qint64 seenAt = nowNs();
    struct stat status;
    if (::stat(FileNameCodec::encode(path).constData(), &status) != 0)
        return std::nullopt;
    return fromStat(status, seenAt);
}

qint64 StatSignature::nowNs()
{
    struct timespec now;
    clock_gettime(CLOCK_REALTIME, &now);
    return nanoseconds(now);
}

QDateTime StatSignature::modificationDate() const
{
    // Whole milliseconds, truncated toward the past, as QFileInfo gives them.
    qint64 milliseconds = modificationNs / 1'000'000;
    // Division rounds toward zero, so times before 1970 need a step back: -1,500,000 ns gives -1,
    // then -2 ms.
    if (modificationNs % 1'000'000 < 0)
        --milliseconds;
    return QDateTime::fromMSecsSinceEpoch(milliseconds, Qt::UTC);
}

// An untrusted signature does not even match itself.
bool StatSignature::matches(const StatSignature &other) const
{
    return trusted && other.trusted && modificationNs == other.modificationNs && changeNs == other.changeNs
        && size == other.size && inode == other.inode && device == other.device;
}
