#include "StatusItem.h"

#include "app/StatusIcon.h"
#include "common/ConsoleLog.h"
#include "common/LoggingCategories.h"

#include <QSystemTrayIcon>

StatusItem::StatusItem(bool trayAvailable, QObject *parent)
    : QObject(parent)
{
    // Made and shown all the same: Qt watches for a tray and docks the icon when one appears,
    // as a panel started after Mirvale at login does.
    if (!trayAvailable)
        ConsoleLog::line(lcAppDelegate(), QString::fromLatin1(noTrayMessage));
    m_trayIcon = std::make_unique<QSystemTrayIcon>(StatusIcon::create());
    m_trayIcon->setToolTip(QStringLiteral("Mirvale"));
    connect(m_trayIcon.get(), &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger)
            Q_EMIT clicked();
    });
    m_trayIcon->show();
}

StatusItem::~StatusItem() = default;

void StatusItem::setMenu(std::unique_ptr<QMenu> menu)
{
    m_trayIcon->setContextMenu(menu.get());
    // The old menu may still be on screen while this runs from one of its own actions.
    if (m_menu)
        m_menu.release()->deleteLater();
    m_menu = std::move(menu);
}
