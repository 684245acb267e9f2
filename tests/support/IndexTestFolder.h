#pragma once
// A temporary folder for a test of a real index: an empty vault in "vault" and the path of the
// index database beside it. Both go when the folder goes.
#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class IndexTestFolder {
public:
    explicit IndexTestFolder(const QString &databaseName = QStringLiteral("TagIndex.db"));

    QString path() const { return m_folder.path(); }
    QString vault() const { return m_vault; }
    QString databasePath() const { return m_databasePath; }
    QString filePath(const QString &relative) const { return m_folder.filePath(relative); }

    // Writes a note into the vault, creating its folders, and returns its path.
    QString writeNote(const QString &relative, const QByteArray &bytes) const;

private:
    QTemporaryDir m_folder;
    QString m_vault;
    QString m_databasePath;
};
