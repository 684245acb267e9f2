/*
 * Fills the wizard page from a small table: each entry becomes a CommandRow in a shared card, and
 * a centred hint follows below it. The rows are also kept in a list, in table order, for callers
 * that need to reach them.
 */
#include "views/onboarding/CommandsStep.h"

#include "models/Command.h"
#include "views/controls/TextView.h"
#include "views/controls/Theme.h"
#include "views/onboarding/CommandRow.h"
#include "views/onboarding/OnboardingCard.h"
#include "views/onboarding/PageIconView.h"

#include <QKeySequence>
#include <QVBoxLayout>

namespace {
// Command+1, 2, 3 as the desktop writes them: "Ctrl+1" here, "⌘1" on macOS.
QString shortcutLabel(Qt::Key digit)
{
    // Qt maps ControlModifier to the Command key on macOS, so the one modifier yields the right
    // label on both systems.
    return QKeySequence(QKeyCombination(Qt::ControlModifier, digit)).toString(QKeySequence::NativeText);
}
} // namespace

CommandsStep::CommandsStep(QWidget *parent)
    : StepPage(new PageIconView(QStringLiteral("command.circle.fill"), iconSize), QString::fromUtf8(Texts::title),
        QString::fromUtf8(Texts::subtitle), Emphasis::regular, parent)
{
    auto *card = new OnboardingCard(cardRadius);
    auto *rows = new QVBoxLayout(card);
    rows->setContentsMargins(cardPadding, cardPadding, cardPadding, cardPadding);
    rows->setSpacing(rowSpacing);
    // The order of the entries is the order on the page and in commandRows(). The digits are only
    // turned into labels here; nothing on this page registers a shortcut.
    const struct {
        Command command;
        Qt::Key digit;
        const char *description;
    } commands[] = {
        {Command::newNote, Qt::Key_1, Texts::newNote},
        {Command::searchNotes, Qt::Key_2, Texts::searchNotes},
        {Command::recentNotes, Qt::Key_3, Texts::recent},
    };
    for (const auto &entry : commands) {
        auto *row = new CommandRow(
            entry.command.rawValue(), shortcutLabel(entry.digit), QString::fromUtf8(entry.description), card);
        m_commandRows.append(row);
        rows->addWidget(row);
    }

    // Created without a parent, as the card is; addContent() places both in the page, in the order
    // of the calls.
    auto *allCommands = new TextView(QString::fromUtf8(Texts::allCommands), Theme::font(Theme::TextStyle::caption),
        TextView::Tone::secondary, TextView::Lines::wrapped);
    allCommands->setAlignment(Qt::AlignHCenter);
    addContent(card);
    addContent(allCommands);
}
