#include "index/build/MarkdownFileFinder.h"

#include "index/build/VaultWalker.h"

QStringList MarkdownFileFinder::findMarkdownFiles(const QString &root, QThreadPool &pool)
{
    const QString folder = VaultWalker::checkedRoot(root);
    FolderTree tree;
    QList<ListedNote> notes;
    VaultWalker(nullptr, 0, pool).walk(folder, tree, notes, false);
    QStringList files;
    files.reserve(notes.size());
    for (const ListedNote &note : std::as_const(notes))
        files.append(note.path);
    return files;
}
