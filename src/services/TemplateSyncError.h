#pragma once
// Why a synced template could not be saved.
#include <QException>
#include <QString>

class TemplateSyncError : public QException {
public:
    // changedOutside: the file no longer holds the text the edit was made from. linkedFile: the
    // template is a symbolic link, whose target may lie anywhere.
    enum Case { writeError, notSyncedTemplate, fileNotFound, outsideTemplatesFolder, changedOutside, linkedFile };

    explicit TemplateSyncError(Case errorCase, QString underlyingError = QString());

    Case errorCase() const { return m_case; }
    QString description() const;
    // The system's own words for a failed write; empty for the other cases.
    QString underlyingError() const { return m_underlyingError; }

    void raise() const override { throw *this; }
    TemplateSyncError *clone() const override { return new TemplateSyncError(*this); }

private:
    Case m_case;
    QString m_underlyingError;
};
