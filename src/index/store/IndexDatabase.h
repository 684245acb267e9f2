#pragma once
// The index's SQLite store "TagIndex.db": note rows with their full-text entries, and search history.
// It is written here, never loaded; searches read it on connections of their own. Not thread-safe:
// the index runs every call on its one database worker.
#include "index/FileMetadata.h"
#include "index/IndexedNote.h"
#include "index/store/SqliteConnection.h"
#include "index/store/StoredNotes.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <memory>

class ContentRebuild;

class IndexDatabase {
public:
    explicit IndexDatabase(const QString &filePath);

    QString filePath() const { return m_filePath; }

    // Opens the file (creating its folder) and creates the schema. A file that is not a database, a
    // damaged one (its pages or its full-text entries) or one of an older form is replaced by a new one: it only
    // mirrors the vault, which the next build rewrites. A file that cannot be written (a read-only file system) is
    // kept for searching when it is whole and of this form. When the file cannot be opened at all, or cannot be
    // written and is of no use, the index works from memory and every call does nothing.
    void initialize();
    bool isOpen() const { return m_connection.isOpen(); }
    // Why the file could not be opened; empty while it is open.
    QString openFailure() const { return m_openFailure; }
    // A whole store that cannot be written is open for searching only: every write fails.
    bool isReadOnly() const { return !m_readOnlyReason.isEmpty(); }
    // Why it cannot be written (the system's words); empty when it can.
    QString readOnlyReason() const { return m_readOnlyReason; }

    // Whether the store holds a row for exactly these notes, each with the same modification time (in whole
    // seconds) and size: a store that cannot be written describes the vault only while nothing changed since
    // it was last written.
    bool holdsExactly(const QHash<QString, IndexedNote> &notes);

    // False when the row could not be written; true also when no database is open.
    bool saveContent(const FileMetadata &metadata);
    bool removeFile(const QString &path);
    // The rows of one change scan, in one transaction; false, with none of them written, on a failure.
    bool saveChanges(const QList<FileMetadata> &saved, const QStringList &removed);
    void logSearchHistory(const QString &query, int resultCount, double executionTime);

    // The rows in the store, for a build that keeps those of unchanged notes; empty without a database or
    // with one that cannot be written.
    QHash<QString, StoredNote> storedNotes() const;
    // Starts the one transaction in which a full build replaces every row; null when no database is open
    // or it is read-only.
    std::unique_ptr<ContentRebuild> beginRebuild();
    // The same for a build that keeps the stored rows but the stale ones, of the storedRows there are.
    std::unique_ptr<ContentRebuild> beginUpdate(const QList<qint64> &staleRowIds, qsizetype storedRows);
    // Copies the WAL back into the database file and truncates it.
    void checkpoint();

private:
    bool openConnection();
    bool cannotBeWritten(int settingsResult) const;
    void openReadOnly();
    QString whyNotWritable() const;
    bool hasCurrentForm();
    bool isDamaged();
    bool fullTextIsDamaged();
    bool hasOlderForm();
    bool startAfresh();
    void createTables();

    QString m_filePath;
    SqliteConnection m_connection;
    QString m_openFailure;
    QString m_readOnlyReason;
};
