#pragma once
// Why a vault operation could not use the vault folder set in the settings.
#include <QException>
#include <QString>

class ObsidianError : public QException {
public:
    enum Case { folderNotFound, invalidPath, noFolderPath };

    explicit ObsidianError(Case errorCase, QString path = QString());

    Case errorCase() const { return m_case; }
    QString path() const { return m_path; }
    QString description() const;

    void raise() const override { throw *this; }
    ObsidianError *clone() const override { return new ObsidianError(*this); }

private:
    Case m_case;
    QString m_path;
};
