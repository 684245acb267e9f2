#pragma once
// The line under a screen's fields that says a setting it wrote did not reach the settings file,
// and why; it goes when a later write of that setting succeeds. Hidden while nothing failed.
#include "views/controls/TextView.h"

#include <QStringList>

class SettingsService;

class SettingsWriteNotice : public TextView {
    Q_OBJECT
public:
    // Follows the writes of the given keys.
    SettingsWriteNotice(SettingsService &settings, const QStringList &keys, QWidget *parent = nullptr);

protected:
    void changeEvent(QEvent *event) override;

private:
    void showFailure(const QString &key, const QString &reason);
    void clearFailure(const QString &key);

    QStringList m_keys;
    QString m_failedKey;
};
