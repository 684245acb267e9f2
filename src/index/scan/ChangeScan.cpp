/*
 * Compares the notes on disk with a snapshot of the index and gathers updates and removals in a
 * list; nothing is written to the index here. Either kind of scan first fills a list of notes with
 * their stat signatures and brings the folder tree up to date. examineAll then sets the unchanged
 * notes aside, examine decides on the rest, and the indexed notes that were not seen again become
 * removals at the end. An incremental scan changes the tree while reading it, so it lists the
 * changed folders and drops the lost ones before it walks the new ones.
 */
#include "index/scan/ChangeScan.h"

#include "common/LoggingCategories.h"
#include "index/IndexError.h"
#include "index/scan/FolderWatcher.h"
#include "index/text/NoteMetadataExtractor.h"

#include <QFileInfo>
#include <QtConcurrent/QtConcurrentMap>
#include <algorithm>

namespace {

QString fileName(const QString &path)
{
    return path.mid(path.lastIndexOf(u'/') + 1);
}

// "/vault/a/b.md" gives "/vault/a", the key of that folder in the tree; "/vault" gives an empty
// string.
QString parentFolder(const QString &path)
{
    return path.left(path.lastIndexOf(u'/'));
}

} // namespace

// The request is kept by reference, so it must outlive the scan, and its readers must not be null
// because they are dereferenced here.
ChangeScan::ChangeScan(const Request &request)
    : m_request(request)
    , m_walker(request.watcher, request.watchGeneration, *request.readers)
{
}

ChangeScan::Result ChangeScan::run(const Request &request)
{
    ChangeScan scan(request);
    try {
        scan.m_root = VaultWalker::checkedRoot(request.root);
    } catch (const IndexError &) {
        scan.m_result.listingFailed = true;
        return scan.m_result;
    }
    // An incremental scan starts from the cached listings, so without the root among them the
    // whole tree is listed, whatever the request asked for.
    if (request.incremental && request.tree.contains(scan.m_root))
        scan.runIncremental();
    else
        scan.runFull();
    scan.m_result.watchedEverything = scan.m_walker.watchedEverything();
    return scan.m_result;
}

void ChangeScan::runFull()
{
    QList<ListedNote> listed;
    m_walker.walk(m_root, m_result.tree, listed);
    // Folders of the last tree that the walk did not meet again lose their watches.
    if (m_request.watcher) {
        for (auto it = m_request.tree.cbegin(); it != m_request.tree.cend(); ++it) {
            if (!m_result.tree.contains(it.key()))
                m_request.watcher->unwatch(it.key(), m_request.watchGeneration);
        }
    }
    // With 1000 notes indexed and 1003 listed, a count of 1000 means that three notes are new and
    // none is gone; a count of 999 means that one vanished and has to be found below.
    std::atomic<qsizetype> stillIndexed = 0;
    examineAll(listed, &stillIndexed);
    // Counting first spares building the set of listed paths on the common scan that removes nothing.
    if (stillIndexed == m_request.indexed.size())
        return;
    QSet<QString> vanished;
    for (auto it = m_request.indexed.cbegin(); it != m_request.indexed.cend(); ++it)
        vanished.insert(it.key());
    for (const ListedNote &note : std::as_const(listed))
        vanished.remove(note.path);
    remove(vanished);
}

void ChangeScan::runIncremental()
{
    m_result.tree = m_request.tree;
    QStringList folders(m_request.changedFolders.cbegin(), m_request.changedFolders.cend());
    // Parents first, so that a folder dropped with its parent is not listed for nothing.
    std::sort(folders.begin(), folders.end(), [](const QString &a, const QString &b) { return a.size() < b.size(); });

    QList<ListedNote> listed;
    QSet<QString> vanished;
    relist(folders, listed, vanished);
    // When the root cannot be listed, no change is reported at all, least of all a removal.
    if (m_result.listingFailed)
        return;

    // Notes whose change raises no event in their folder: link targets, and notes that could not be read.
    QSet<QString> seen;
    for (const ListedNote &note : std::as_const(listed))
        seen.insert(note.path);
    QStringList others(m_request.unreadableNotes.cbegin(), m_request.unreadableNotes.cend());
    for (auto it = m_result.tree.cbegin(); it != m_result.tree.cend(); ++it) {
        for (const QString &name : it->linkedNotes)
            others.append(childPath(it.key(), name));
    }
    // A path is taken once, and only while the current listing of its folder still names it. The
    // signature is taken here because no listing of this scan covered the note.
    for (const QString &path : std::as_const(others)) {
        const auto folder = m_result.tree.constFind(parentFolder(path));
        if (seen.contains(path) || folder == m_result.tree.cend() || !folder->notes.contains(fileName(path)))
            continue;
        seen.insert(path);
        listed.append({path, StatSignature::ofPath(path)});
    }

    examineAll(listed);
    // A folder dropped and then walked again under the same path leaves its notes both vanished
    // and seen; those must stay in the index.
    for (const QString &path : std::as_const(seen))
        vanished.remove(path);
    remove(vanished);
}

void ChangeScan::relist(const QStringList &folders, QList<ListedNote> &listed, QSet<QString> &vanished)
{
    QStringList added;
    for (const QString &folder : folders) {
        const auto cached = m_result.tree.constFind(folder);
        // A folder not in the tree is new, and walked from its parent, or gone with it.
        if (cached == m_result.tree.cend())
            continue;
        // Copied, because dropSubtree and the insert below change the tree and would invalidate
        // what the iterator points to.
        const FolderListing before = *cached;
        std::optional<FolderListing> now = m_walker.listFolder(folder, listed, true, folder == m_root);
        // A folder that cannot be listed is taken as gone with everything below it. The root is
        // the exception: its failure ends the scan instead of emptying the index.
        if (!now) {
            if (folder == m_root) {
                m_result.listingFailed = true;
                return;
            }
            dropSubtree(folder, vanished);
            continue;
        }
        for (const QString &name : before.notes) {
            if (!now->notes.contains(name))
                vanished.insert(childPath(folder, name));
        }
        for (const QString &name : before.subfolders) {
            if (!now->subfolders.contains(name))
                dropSubtree(childPath(folder, name), vanished);
        }
        for (const QString &name : now->subfolders) {
            if (!before.subfolders.contains(name))
                added.append(childPath(folder, name));
        }
        m_result.tree.insert(folder, std::move(*now));
    }
    // Walked after every drop, so that a folder moved inside the vault keeps the watch of its new path.
    for (const QString &folder : std::as_const(added)) {
        if (!m_result.tree.contains(folder))
            m_walker.walk(folder, m_result.tree, listed);
    }
}

void ChangeScan::dropSubtree(const QString &folder, QSet<QString> &vanished)
{
    // The parent must forget the name too. If the folder comes back, the next scan then finds it
    // missing from the parent's earlier listing and walks it as new; a name left behind would make
    // it look known while its own listing is gone.
    const auto parent = m_result.tree.find(parentFolder(folder));
    if (parent != m_result.tree.end())
        parent->subfolders.removeAll(fileName(folder));
    QStringList pending {folder};
    while (!pending.isEmpty()) {
        const QString current = pending.takeLast();
        const auto listing = m_result.tree.constFind(current);
        if (listing == m_result.tree.cend())
            continue;
        for (const QString &name : listing->notes)
            vanished.insert(childPath(current, name));
        for (const QString &name : listing->subfolders)
            pending.append(childPath(current, name));
        // Erased only after its notes and subfolders have been read, since the iterator is invalid
        // from here on.
        m_result.tree.erase(listing);
        if (m_request.watcher)
            m_request.watcher->unwatch(current, m_request.watchGeneration);
    }
}

// blockingMapped keeps the order of its input, so unchanged.at(i) belongs to listed.at(i). Its
// function runs on several threads at once: it only reads the index snapshot, and the one thing it
// writes is the atomic counter. A note without a signature is never taken as unchanged.
void ChangeScan::examineAll(const QList<ListedNote> &listed, std::atomic<qsizetype> *stillIndexed)
{
    // Telling the unchanged notes apart is done in parallel; the rest is examined in listing order.
    const QList<bool> unchanged
        = QtConcurrent::blockingMapped(m_request.readers, listed, [this, stillIndexed](const ListedNote &note) {
              const auto found = m_request.indexed.constFind(note.path);
              if (found == m_request.indexed.cend())
                  return false;
              // Counted even if the note changed, since only its presence on disk matters for the
              // removals.
              if (stillIndexed)
                  ++*stillIndexed;
              return note.signature && note.signature->matches(found->statSignature);
          });
    // Reading every changed note can take long (a checkout that touched the whole vault).
    for (qsizetype i = 0; i < listed.size() && !isCancelled(); ++i) {
        if (!unchanged.at(i))
            examine(listed.at(i));
    }
}

// A newer date or another size settles the matter before any reading. An older date alone does
// not, and neither does a chmod, which moves only the change time; in such cases the hash of the
// text decides, provided the request allows the content check.
void ChangeScan::examine(const ListedNote &note)
{
    const QString name = fileName(note.path);
    const auto found = m_request.indexed.constFind(note.path);
    if (found == m_request.indexed.cend()) {
        qCInfo(lcTagIndex, "New file detected: %s", qUtf8Printable(name));
        update(note.path);
        return;
    }
    const IndexedNote &stored = *found;
    if (note.signature && note.signature->matches(stored.statSignature))
        return;

    bool changed = false;
    if (note.signature) {
        if (note.signature->modificationDate() > stored.modificationDate) {
            qCInfo(lcTagIndex, "File modified (date changed): %s", qUtf8Printable(name));
            changed = true;
        }
        if (note.signature->size != stored.fileSize) {
            qCInfo(lcTagIndex, "File modified (size changed): %s", qUtf8Printable(name));
            changed = true;
        }
    }
    if (!changed && m_request.checkContent) {
        const NoteMetadataExtractor::NoteText text = NoteMetadataExtractor::readNoteText(note.path);
        if (!text.error.isEmpty())
            return;
        if (NoteMetadataExtractor::calculateHash(text.text) != stored.contentHash) {
            qCInfo(lcTagIndex, "File modified (content changed): %s", qUtf8Printable(name));
            changed = true;
        } else if (note.signature) {
            // Same text under another signature, as after a chmod: handed back so that the caller
            // can store it and spare a later scan this read.
            m_result.confirmed.insert(note.path, *note.signature);
        }
    }
    if (changed)
        update(note.path);
}

void ChangeScan::update(const QString &path)
{
    std::optional<FileMetadata> metadata = NoteMetadataExtractor::extractMetadata(path);
    // Retried at every scan, as a full scan would, although no event may come for it.
    if (!metadata)
        m_result.unreadableNotes.insert(path);
    // An unreadable note is still reported, with no metadata but removed set to false, so that it
    // can be told from a removal.
    m_result.changes.append({path, std::move(metadata), false});
}

void ChangeScan::remove(const QSet<QString> &vanished)
{
    for (const QString &path : vanished) {
        // In an incremental scan the vanished paths come from folder listings, which may name
        // notes the index never held.
        if (!m_request.indexed.contains(path))
            continue;
        qCInfo(lcTagIndex, "File removed or renamed: %s", qUtf8Printable(fileName(path)));
        m_result.changes.append({path, std::nullopt, true});
    }
}
