#pragma once
// Why a synced template could not be saved.
#include <QException>
#include <QString>

class TemplateSyncError : public QException {
public:
    enum Case { writeError, notSyncedTemplate, fileNotFound, outsideTemplatesFolder };

    explicit TemplateSyncError(Case errorCase, QString underlyingError = QString());

    Case errorCase() const { return m_case; }
    QString description() const;

    void raise() const override { throw *this; }
    TemplateSyncError *clone() const override { return new TemplateSyncError(*this); }

private:
    Case m_case;
    QString m_underlyingError;
};
