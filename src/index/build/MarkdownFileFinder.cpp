/*
 * Lists a vault's notes by checking the root and then walking it without a watcher, with or
 * without a stat of each note.
 */
#include "index/build/MarkdownFileFinder.h"

namespace {

QList<ListedNote> listed(const QString &root, QThreadPool &pool, bool statNotes)
{
    // Must come before the walk, which passes over a folder it cannot open and would return an
    // empty list.
    const QString folder = VaultWalker::checkedRoot(root);
    FolderTree tree;
    QList<ListedNote> notes;
    VaultWalker(nullptr, 0, pool).walk(folder, tree, notes, statNotes);
    return notes;
}

} // namespace

QStringList MarkdownFileFinder::findMarkdownFiles(const QString &root, QThreadPool &pool)
{
    const QList<ListedNote> notes = listed(root, pool, false);
    QStringList files;
    files.reserve(notes.size());
    for (const ListedNote &note : notes)
        files.append(note.path);
    return files;
}

QList<ListedNote> MarkdownFileFinder::listMarkdownFiles(const QString &root, QThreadPool &pool)
{
    return listed(root, pool, true);
}
