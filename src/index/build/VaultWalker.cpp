/*
 * Walks a folder tree level by level, turning directory entries into notes and per-folder
 * listings. walk() maps listFolder() over the folders of one level on the pool, and the subfolders
 * found make up the next level. Each worker fills a result of its own and the calling thread alone
 * merges them, so the tree and the note list need no lock.
 */
#include "index/build/VaultWalker.h"

#include "common/LoggingCategories.h"
#include "index/IndexError.h"
#include "index/scan/FolderWatcher.h"
#include "index/text/FileNameCodec.h"

#include <QDir>
#include <QFileInfo>
#include <QMutex>
#include <QSet>
#include <QtConcurrent/QtConcurrentMap>

#include <climits>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Special files (FIFOs, devices, sockets) are never notes: reading one blocks or never ends.
enum class EntryKind { folder, link, regular, special };

// Folders pass too: a link named like a note may lead to one, and is then listed but not descended
// into.
bool canBeNote(mode_t mode)
{
    return S_ISREG(mode) || S_ISDIR(mode);
}

EntryKind kindOf(int folderFd, const struct dirent *entry)
{
    // The type in the entry spares a stat; some file systems leave it unknown, and only then is
    // the item itself asked, without following a link. If that fails, it counts as special and is
    // skipped.
    switch (entry->d_type) {
    case DT_DIR:
        return EntryKind::folder;
    case DT_LNK:
        return EntryKind::link;
    case DT_REG:
        return EntryKind::regular;
    case DT_UNKNOWN:
        break;
    default:
        return EntryKind::special;
    }
    struct stat status;
    if (fstatat(folderFd, entry->d_name, &status, AT_SYMLINK_NOFOLLOW) != 0)
        return EntryKind::special;
    if (S_ISDIR(status.st_mode))
        return EntryKind::folder;
    if (S_ISLNK(status.st_mode))
        return EntryKind::link;
    return S_ISREG(status.st_mode) ? EntryKind::regular : EntryKind::special;
}

// No call on such a path can succeed, so it is left out; said once for each path, not at every scan.
void reportTooLong(const QString &path)
{
    // Shared by the pool's threads, hence the mutex, and kept for the life of the process.
    static QMutex mutex;
    static QSet<QString> reported;
    const QMutexLocker lock(&mutex);
    if (reported.contains(path))
        return;
    reported.insert(path);
    qCWarning(lcTagIndex, "Skipping a path longer than %d bytes: %s", PATH_MAX - 1, qUtf8Printable(path));
}

} // namespace

QString childPath(const QString &folder, const QString &name)
{
    // Only a root such as "/" ends in a slash: "/" and "a" give "/a", not "//a".
    return folder.endsWith(u'/') ? folder + name : folder + u'/' + name;
}

VaultWalker::VaultWalker(FolderWatcher *watcher, int watchGeneration, QThreadPool &pool)
    : m_watcher(watcher)
    , m_watchGeneration(watchGeneration)
    , m_pool(pool)
{
}

QString VaultWalker::checkedRoot(const QString &root)
{
    const QString folder = QDir::cleanPath(root);
    // access() rather than QFileInfo::isReadable(): listing a folder also needs search permission.
    if (root.isEmpty() || !QFileInfo(folder).isDir()
        || ::access(FileNameCodec::encode(folder).constData(), R_OK | X_OK) != 0)
        throw IndexError(IndexError::Code::enumerationFailed);
    return folder;
}

void VaultWalker::walk(const QString &folder, FolderTree &tree, QList<ListedNote> &notes, bool statNotes)
{
    struct Listed {
        QString folder;
        std::optional<FolderListing> listing;
        QList<ListedNote> notes;
    };
    // A level of the tree at a time, its folders listed in parallel: stat(2) is most of a scan's cost.
    QStringList level {folder};
    while (!level.isEmpty()) {
        // The results keep the order of the level, whichever worker ends first, so the notes come
        // in a stable order of folders.
        const QList<Listed> listed = QtConcurrent::blockingMapped(&m_pool, level, [&](const QString &current) {
            Listed result {current, std::nullopt, {}};
            result.listing = listFolder(current, result.notes, statNotes, current == folder);
            return result;
        });
        level.clear();
        for (const Listed &result : listed) {
            notes.append(result.notes);
            // A folder that could not be opened gets no entry in the tree, which sets it apart
            // from an empty one.
            if (!result.listing)
                continue;
            for (const QString &name : result.listing->subfolders)
                level.append(childPath(result.folder, name));
            tree.insert(result.folder, *result.listing);
        }
    }
}

std::optional<FolderListing> VaultWalker::listFolder(
    const QString &folder, QList<ListedNote> &notes, bool statNotes, bool throughLink)
{
    // A failed watch is only remembered; the folder is listed all the same.
    if (m_watcher && !m_watcher->watch(folder, m_watchGeneration))
        m_watchedEverything = false;
    // O_NOFOLLOW also refuses a subfolder that was replaced by a link after its parent was listed.
    const int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (throughLink ? 0 : O_NOFOLLOW);
    const QByteArray encodedFolder = FileNameCodec::encode(folder);
    const int folderFd = ::open(encodedFolder.constData(), flags);
    if (folderFd < 0)
        return std::nullopt;
    // On success the stream owns the descriptor and closedir() closes it; on failure it is still
    // ours to close.
    DIR *stream = fdopendir(folderFd);
    if (!stream) {
        ::close(folderFd);
        return std::nullopt;
    }
    FolderListing listing;
    while (const struct dirent *entry = readdir(stream)) {
        if (entry->d_name[0] == '.')
            continue;
        const EntryKind kind = kindOf(folderFd, entry);
        const QString name = FileNameCodec::decode(entry->d_name);
        const bool isNoteName = kind != EntryKind::special && name.endsWith(QLatin1String(".md"));
        // Counted in encoded bytes, with 1 for the slash; PATH_MAX includes the ending null. Where
        // it is 4096, a folder of 4000 bytes takes a name of 94 (4095 in all) but not of 95.
        if ((kind == EntryKind::folder || isNoteName)
            && encodedFolder.size() + 1 + qsizetype(strlen(entry->d_name)) >= PATH_MAX) {
            reportTooLong(childPath(folder, name));
            continue;
        }
        // A folder named "plans.md" goes into both lists, as a subfolder and as a note.
        if (kind == EntryKind::folder)
            listing.subfolders.append(name);
        if (!isNoteName)
            continue;
        ListedNote note {childPath(folder, name), std::nullopt};
        // A link is followed to see what it names; a dangling one stays listed, as its target may come.
        if (statNotes || kind == EntryKind::link) {
            // The clock is read before the stat, so the time passed on is not later than the state
            // it goes with.
            const qint64 seenAt = StatSignature::nowNs();
            struct stat status;
            if (fstatat(folderFd, entry->d_name, &status, 0) == 0) {
                if (!canBeNote(status.st_mode))
                    continue;
                if (statNotes)
                    note.signature = StatSignature::fromStat(status, seenAt);
            }
        }
        listing.notes.append(name);
        if (kind == EntryKind::link)
            listing.linkedNotes.append(name);
        notes.append(std::move(note));
    }
    closedir(stream);
    return listing;
}
