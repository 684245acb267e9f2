/*
 * Pairs a failure case with optional system text and turns it into a sentence; only a write error
 * includes that text.
 */
#include "TemplateSyncError.h"

TemplateSyncError::TemplateSyncError(Case errorCase, QString underlyingError)
    : m_case(errorCase)
    , m_underlyingError(std::move(underlyingError))
{
}

QString TemplateSyncError::description() const
{
    switch (m_case) {
    case writeError:
        return QStringLiteral("Failed to write template file: ") + m_underlyingError;
    case notSyncedTemplate:
        return QStringLiteral("Template is not synced with a file");
    case fileNotFound:
        return QStringLiteral("Template file not found");
    case changedOutside:
        return QStringLiteral("Template file was changed outside Mirvale");
    case linkedFile:
        return QStringLiteral("Template file is a link to another file, so it is read-only here");
    // Leaves the switch for the shared return below, which also gives a value outside the
    // enumeration a text, so every path returns one.
    case outsideTemplatesFolder:
        break;
    }
    return QStringLiteral("Template file is not a .md file of the templates folder");
}
