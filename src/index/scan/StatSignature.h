#pragma once
// What stat(2) says of a note file. A change scan reads a note again only when its signature differs
// from the one seen when the note was last read.
#include <QDateTime>
#include <QString>
#include <optional>

struct stat;

struct StatSignature {
    // A file changed this close to the moment it was seen may change again within the file system's
    // timestamp granularity without changing its signature, so such a signature is not trusted.
    static constexpr qint64 racyWindowNs = 2'000'000'000;

    qint64 modificationNs = 0;
    qint64 changeNs = 0;
    qint64 size = 0;
    quint64 inode = 0;
    quint64 device = 0;
    bool trusted = false;

    // The signature of the item stat(2) describes, seen at seenAtNs (wall-clock nanoseconds).
    static StatSignature fromStat(const struct stat &status, qint64 seenAtNs);
    // stat(2) of the path, following links; absent when it fails.
    static std::optional<StatSignature> ofPath(const QString &path);
    static qint64 nowNs();

    // The modification time as the index keeps it: whole milliseconds, in UTC.
    QDateTime modificationDate() const;
    bool matches(const StatSignature &other) const;
};
