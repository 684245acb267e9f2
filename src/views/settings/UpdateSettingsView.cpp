/*
 * Builds one settings card whose controls mirror the update manager and write straight back to it.
 * The constructor lays out the widgets, joins the checkbox and button signals to the manager's
 * methods and routes the manager's three change signals to refresh(), which reads the state anew
 * instead of keeping a copy. The first show event also asks for a background check, and whatever
 * the manager announces then comes back through the same refresh().
 */
#include "views/settings/UpdateSettingsView.h"

#include "platform/update/UpdateManager.h"
#include "views/controls/CustomAccentButton.h"
#include "views/controls/CustomCheckbox.h"
#include "views/controls/SymbolView.h"
#include "views/controls/TextView.h"
#include "views/controls/Theme.h"
#include "views/settings/RoundedPanel.h"
#include "views/settings/StatusDot.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

// Initialisers run in the order the members are declared, so m_badgeVersion has to stay ahead of
// m_badge: buildBadge() puts that label into its row. The layout has to be in the card before
// refresh() runs at the end, because setVisible(true) on a widget that still has no parent would
// open it as a window of its own.
UpdateSettingsView::UpdateSettingsView(UpdateManager &updateManager, QWidget *parent)
    : SettingsCardScreen(QString::fromLatin1(Texts::title), parent)
    , m_updateManager(updateManager)
    , m_badgeVersion(TextView::secondaryCaption(QString()))
    , m_badge(buildBadge())
    , m_notice(buildNotice())
    , m_automaticCheck(new CustomCheckbox(QString::fromLatin1(Texts::automaticallyCheck)))
    , m_automaticDownload(new CustomCheckbox(QString::fromLatin1(Texts::automaticallyDownload)))
    , m_checkNow(new CustomAccentButton(QString::fromLatin1(Texts::checkNow), ButtonSize::regular))
{
    headerRow()->addWidget(m_badge);

    auto *block = new QVBoxLayout;
    block->setSpacing(12);
    block->addWidget(m_automaticCheck, 0, Qt::AlignLeft);
    block->addWidget(m_automaticDownload, 0, Qt::AlignLeft);
    auto *buttonRow = new QHBoxLayout;
    buttonRow->setContentsMargins(0, 8, 0, 0);
    buttonRow->setSpacing(12);
    buttonRow->addWidget(m_checkNow);
    buttonRow->addStretch(1);
    block->addLayout(buttonRow);
    block->addWidget(m_notice);
    // The three controls are hidden rather than left out, so the connections and refresh() below
    // can use them in both kinds of build. A widget hidden explicitly stays hidden when the layout
    // takes it in and the screen is shown.
    if (!m_updateManager.updatesFromFeed()) {
        for (QWidget *choice : std::initializer_list<QWidget *> {m_automaticCheck, m_automaticDownload, m_checkNow})
            choice->hide();
        m_distributionNotice = new TextView(QString::fromLatin1(Texts::fromDistribution),
            Theme::font(Theme::TextStyle::body), TextView::Tone::secondary, TextView::Lines::wrapped);
        block->addWidget(m_distributionNotice);
    }
    cardStack()->addLayout(block);

    connect(
        m_automaticCheck, &CustomCheckbox::toggled, &m_updateManager, &UpdateManager::setAutomaticallyChecksForUpdates);
    connect(m_automaticDownload, &CustomCheckbox::toggled, &m_updateManager,
        &UpdateManager::setAutomaticallyDownloadsUpdates);
    connect(m_checkNow, &CustomAccentButton::clicked, &m_updateManager, &UpdateManager::checkForUpdates);
    connect(&m_updateManager, &UpdateManager::updateStateChanged, this, &UpdateSettingsView::refresh);
    connect(&m_updateManager, &UpdateManager::automaticallyChecksForUpdatesChanged, this, &UpdateSettingsView::refresh);
    connect(&m_updateManager, &UpdateManager::automaticallyDownloadsUpdatesChanged, this, &UpdateSettingsView::refresh);
    refresh();
}

QWidget *UpdateSettingsView::buildBadge()
{
    auto *badge = new QWidget;
    auto *row = new QHBoxLayout(badge);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(4);
    auto *dot = new StatusDot;
    dot->setColour(Theme::accentAsset());
    row->addWidget(dot, 0, Qt::AlignVCenter);
    auto *label = new TextView(QString::fromLatin1(Texts::updateAvailable), Theme::font(Theme::TextStyle::caption),
        TextView::Tone::primary, TextView::Lines::wrapped);
    label->setColor(Theme::accentAsset());
    row->addWidget(label, 0, Qt::AlignVCenter);
    row->addWidget(m_badgeVersion, 0, Qt::AlignVCenter);
    return badge;
}

QWidget *UpdateSettingsView::buildNotice()
{
    auto *notice = new RoundedPanel(8, [](const QWidget *) { return Theme::withOpacity(Theme::accentAsset(), 0.1); });
    auto *row = new QHBoxLayout(notice);
    row->setContentsMargins(12, 12, 12, 12);
    row->setSpacing(8);
    row->addWidget(new SymbolView(QStringLiteral("arrow.down.circle.fill"),
                       Theme::font(Theme::TextStyle::body).pixelSize(), Theme::accentAsset()),
        0, Qt::AlignVCenter);
    row->addWidget(TextView::secondaryCaption(QString::fromLatin1(Texts::notice)), 1, Qt::AlignVCenter);
    return notice;
}

void UpdateSettingsView::refresh()
{
    const bool available = m_updateManager.updateAvailable();
    m_badge->setVisible(available);
    m_notice->setVisible(available);
    const std::optional<QString> version = m_updateManager.latestVersion();
    // The version is handled apart from the badge around it: version 2.1 reads "(v2.1)", while no
    // version leaves just the dot and the words.
    m_badgeVersion->setVisible(version.has_value());
    m_badgeVersion->setText(version ? QStringLiteral("(v") + *version + QLatin1Char(')') : QString());

    m_automaticCheck->setChecked(m_updateManager.automaticallyChecksForUpdates());
    m_automaticDownload->setChecked(m_updateManager.automaticallyDownloadsUpdates());
    // Without automatic checks there is nothing to download automatically; the choice stays.
    m_automaticDownload->setEnabled(m_updateManager.automaticallyChecksForUpdates());
    m_checkNow->setEnabled(m_updateManager.canCheckForUpdates());
}

// A show event also arrives when the same screen is hidden and shown again, so std::exchange sets
// the flag and returns its former value in one step: false on the first show, which starts the
// check, true on later ones.
void UpdateSettingsView::showEvent(QShowEvent *event)
{
    SettingsCardScreen::showEvent(event);
    // Once per screen: each visit to the entry builds the screen anew.
    if (!std::exchange(m_checkedOnShow, true))
        m_updateManager.checkForUpdatesInBackground();
}
