#pragma once
// Launch at login through an XDG autostart entry. The entry is ours when it exists, and
// enabled unless the desktop has hidden or switched it off.
#include "platform/login/LoginItem.h"

class XdgAutostartLoginItem final : public LoginItem {
public:
    XdgAutostartLoginItem(QString entryPath, QString executablePath);

    // $XDG_CONFIG_HOME/autostart/org.mirvale.Mirvale.desktop, with ~/.config when unset.
    static QString defaultEntryPath();

    bool isEnabled() const override;
    QString registerItem() override;
    QString unregisterItem() override;

private:
    QByteArray entryText() const;

    QString m_entryPath;
    QString m_executablePath;
};
