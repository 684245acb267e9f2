/*
 * Stores launch at login as one desktop entry file: registering writes it whole, unregistering
 * deletes it, and isEnabled reads it afresh on each call. No state is cached, so edits by the
 * desktop or the user show up at the next read. Failures come back as texts that name the path or
 * the reason.
 */
#include "XdgAutostartLoginItem.h"

#include "common/AppIdentity.h"
#include "common/AtomicFile.h"
#include "platform/login/DesktopEntryExec.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

XdgAutostartLoginItem::XdgAutostartLoginItem(QString entryPath, QString executablePath)
    : m_entryPath(std::move(entryPath))
    , m_executablePath(std::move(executablePath))
{
}

QString XdgAutostartLoginItem::defaultEntryPath()
{
    // The base directory specification ignores relative values.
    QString configHome = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (configHome.isEmpty() || QDir::isRelativePath(configHome))
        configHome = QDir::homePath() + QStringLiteral("/.config");
    return configHome + QStringLiteral("/autostart/") + QLatin1String(AppIdentity::reverseDnsName)
        + QStringLiteral(".desktop");
}

// A file that cannot be opened counts as off. One that opens counts as on unless a key in its main
// group says otherwise, even if it lacks an Exec line.
bool XdgAutostartLoginItem::isEnabled() const
{
    QFile file(m_entryPath);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    bool inMainGroup = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).trimmed();
        if (line.startsWith(QLatin1Char('['))) {
            // Keys in later groups, such as desktop actions, must not decide the answer.
            inMainGroup = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (!inMainGroup || equals < 0)
            continue;
        const QString key = line.left(equals).trimmed();
        const QString value = line.mid(equals + 1).trimmed();
        if (key == QLatin1String("Hidden") && value == QLatin1String("true"))
            return false;
        if (key == QLatin1String("X-GNOME-Autostart-enabled") && value == QLatin1String("false"))
            return false;
    }
    return true;
}

QByteArray XdgAutostartLoginItem::entryText() const
{
    // The three texts go into one arg() call, which fills all the places in a single pass. With
    // chained calls, a path like /opt/a%3, written as /opt/a%%3, would have its %3 replaced by the
    // icon name.
    const QString text
        = QStringLiteral("[Desktop Entry]\n"
                         "Type=Application\n"
                         "Name=%1\n"
                         "Exec=%2\n"
                         "Icon=%3\n"
                         "Terminal=false\n"
                         "X-GNOME-Autostart-enabled=true\n")
              .arg(QLatin1String(AppIdentity::applicationName), DesktopEntryExec::quotedValue(m_executablePath),
                  QLatin1String(AppIdentity::reverseDnsName));
    return text.toUtf8();
}

QString XdgAutostartLoginItem::registerItem()
{
    // Checked before the disk is touched, so a refused path leaves no folder and keeps an existing
    // entry.
    if (!DesktopEntryExec::canCarry(m_executablePath))
        return QStringLiteral("The program's path holds a control character that an autostart entry cannot carry");
    const QString folder = QFileInfo(m_entryPath).absolutePath();
    if (!QDir().mkpath(folder))
        return QStringLiteral("Could not create the folder %1").arg(folder);
    const QString failure = AtomicFile::write(m_entryPath, entryText());
    if (!failure.isEmpty())
        return QStringLiteral("Could not write %1: %2").arg(m_entryPath, failure);
    return {};
}

QString XdgAutostartLoginItem::unregisterItem()
{
    QFile file(m_entryPath);
    // An entry that is already gone counts as success, so unregistering twice is harmless.
    if (file.exists() && !file.remove())
        return QStringLiteral("Could not remove %1: %2").arg(m_entryPath, file.errorString());
    return {};
}
