/*
 * Shows the login setting as a checkbox in a card, with a list of benefits and a hint below. The
 * LaunchAtLoginManager holds the state and this page only mirrors it: a toggle goes to the
 * manager, and the manager's change signal comes back to showEnabled(), which updates the checkbox
 * and the card's tint together. A change made elsewhere arrives by the same path, so the page
 * follows it while open.
 */
#include "views/onboarding/LaunchAtLoginStep.h"

#include "platform/login/LaunchAtLoginManager.h"
#include "views/command/SystemColors.h"
#include "views/controls/CustomCheckbox.h"
#include "views/controls/SymbolView.h"
#include "views/controls/TextView.h"
#include "views/controls/Theme.h"
#include "views/onboarding/OnboardingCard.h"
#include "views/onboarding/PageIconView.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace {
constexpr int loginCardRadius = 12;
constexpr int benefitsRadius = 8;
constexpr int cardTextSpacing = 8;
constexpr int benefitSpacing = 12;
constexpr int benefitIconGap = 6;

// Builds one line of the list, a check mark followed by text. It is returned without a parent, and
// the layout it is added to takes it over.
QWidget *benefit(const QString &text)
{
    const QFont caption = Theme::font(Theme::TextStyle::caption);
    auto *line = new QWidget;
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(benefitIconGap);
    // The symbol is sized from the caption font, so it grows or shrinks with the text beside it.
    row->addWidget(new SymbolView(QStringLiteral("checkmark.circle.fill"), caption.pixelSize(), SystemColors::green()));
    auto *label = new TextView(text, caption, TextView::Tone::primary);
    // Gives the text the same green as the symbol in place of the tone passed above.
    label->setColor(SystemColors::green());
    row->addWidget(label, 1);
    return line;
}
} // namespace

// The manager is kept by reference and not owned, so it has to outlive the page.
LaunchAtLoginStep::LaunchAtLoginStep(LaunchAtLoginManager &launchAtLogin, QWidget *parent)
    : StepPage(new PageIconView(QStringLiteral("power.circle.fill"), iconSize), QString::fromUtf8(Texts::title),
        QString::fromUtf8(Texts::subtitle), Emphasis::regular, parent)
    , m_launchAtLogin(launchAtLogin)
    , m_loginCard(new OnboardingCard(loginCardRadius))
    , m_checkbox(new CustomCheckbox)
{
    auto *cardRow = new QHBoxLayout(m_loginCard);
    cardRow->setContentsMargins(cardPadding, cardPadding, cardPadding, cardPadding);
    auto *cardText = new QVBoxLayout;
    cardText->setSpacing(cardTextSpacing);
    cardText->addWidget(new TextView(QString::fromUtf8(Texts::cardTitle), Theme::font(Theme::TextStyle::headline),
        TextView::Tone::primary, TextView::Lines::one));
    cardText->addWidget(new TextView(QString::fromUtf8(Texts::cardDescription), Theme::font(Theme::TextStyle::caption),
        TextView::Tone::secondary, TextView::Lines::wrapped));
    // The stretch lets the text fill the card and pushes the checkbox to the far edge.
    cardRow->addLayout(cardText, 1);
    cardRow->addWidget(m_checkbox);

    auto *benefits = new OnboardingCard(benefitsRadius);
    auto *benefitList = new QVBoxLayout(benefits);
    benefitList->setContentsMargins(cardPadding, cardPadding, cardPadding, cardPadding);
    benefitList->setSpacing(benefitSpacing);
    // The order in the braces is the order on the page; a further benefit needs only its text
    // added here.
    for (const char *text : {Texts::benefitReady, Texts::benefitHotkey, Texts::benefitQuiet})
        benefitList->addWidget(benefit(QString::fromUtf8(text)));

    auto *later = new TextView(QString::fromUtf8(Texts::laterInSettings), Theme::font(Theme::TextStyle::caption),
        TextView::Tone::secondary, TextView::Lines::wrapped);
    later->setAlignment(Qt::AlignHCenter);

    auto *content = new QVBoxLayout;
    content->setSpacing(contentSpacing);
    content->addWidget(m_loginCard);
    content->addWidget(benefits);
    content->addWidget(later);
    addContent(content);

    // The present state is shown before the connections are made, so filling in the checkbox
    // cannot be taken for a user's choice and written back to the login setting.
    showEnabled(m_launchAtLogin.isEnabled());
    // The toggle goes straight to the manager and does not tint the card itself; the tint waits
    // for isEnabledChanged.
    connect(m_checkbox, &CustomCheckbox::toggled, &m_launchAtLogin, &LaunchAtLoginManager::setIsEnabled);
    connect(&m_launchAtLogin, &LaunchAtLoginManager::isEnabledChanged, this, &LaunchAtLoginStep::showEnabled);
}

// The one place where the state is drawn, used for the first display and for later changes, so
// that check mark and tint agree.
void LaunchAtLoginStep::showEnabled(bool enabled)
{
    m_checkbox->setChecked(enabled);
    m_loginCard->setTinted(enabled);
}
