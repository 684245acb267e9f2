/*
 * Derives the paths from a temporary folder and creates just the vault; the database path is only
 * computed, so opening it is left to the test.
 */
#include "IndexTestFolder.h"

#include "TestSupport.h"

#include <QDir>

// Relies on m_folder being declared before the two paths, which are initialised from it.
IndexTestFolder::IndexTestFolder(const QString &databaseName)
    : m_vault(m_folder.filePath(QStringLiteral("vault")))
    , m_databasePath(m_folder.filePath(databaseName))
{
    if (!m_folder.isValid() || !QDir().mkpath(m_vault))
        qFatal("Cannot make the test vault in %s", qPrintable(m_folder.path()));
}

QString IndexTestFolder::writeNote(const QString &relative, const QByteArray &bytes) const
{
    TestSupport::writeFile(m_vault, relative, bytes);
    return QDir(m_vault).filePath(relative);
}
