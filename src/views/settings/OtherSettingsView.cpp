/*
 * Connects one check box and the launch-at-login manager in both directions and has three events
 * trigger syncWithSystemSettings(). The view keeps no copy of the value, so a change found by the
 * manager reaches the box through isEnabledChanged.
 */
#include "views/settings/OtherSettingsView.h"

#include "platform/login/LaunchAtLoginManager.h"
#include "views/controls/CustomCheckbox.h"
#include "views/controls/TextView.h"
#include "views/controls/Theme.h"

#include <QGuiApplication>
#include <QVBoxLayout>

OtherSettingsView::OtherSettingsView(LaunchAtLoginManager &launchAtLoginManager, QWidget *parent)
    : SettingsCardScreen(QString::fromLatin1(Texts::title), parent)
    , m_launchAtLoginManager(launchAtLoginManager)
    , m_checkbox(new CustomCheckbox(QString::fromLatin1(Texts::launchAtLogin)))
{
    auto *block = new QVBoxLayout;
    block->setSpacing(12);
    block->addWidget(m_checkbox, 0, Qt::AlignLeft);
    TextView *help = TextView::secondaryCaption(QString::fromLatin1(Texts::launchAtLoginHelp));
    help->setContentsMargins(24, 0, 0, 0);
    block->addWidget(help);
    cardStack()->addLayout(block);

    // Set before the connections exist, so that the initial value is not sent back to the manager
    // as if the user had chosen it.
    m_checkbox->setChecked(m_launchAtLoginManager.isEnabled());
    connect(m_checkbox, &CustomCheckbox::toggled, &m_launchAtLoginManager, &LaunchAtLoginManager::setIsEnabled);
    // Together with the line above this forms a loop, which ends once one side emits nothing for
    // an unchanged value.
    connect(&m_launchAtLoginManager, &LaunchAtLoginManager::isEnabledChanged, m_checkbox, &CustomCheckbox::setChecked);
    // A hidden screen is skipped, as showEvent() will sync it anyway.
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive && isVisible())
            m_launchAtLoginManager.syncWithSystemSettings();
    });
}

void OtherSettingsView::showEvent(QShowEvent *event)
{
    SettingsCardScreen::showEvent(event);
    m_launchAtLoginManager.syncWithSystemSettings();
}

void OtherSettingsView::changeEvent(QEvent *event)
{
    SettingsCardScreen::changeEvent(event);
    // Coming back from the desktop's own settings activates the window again.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible())
        m_launchAtLoginManager.syncWithSystemSettings();
}
