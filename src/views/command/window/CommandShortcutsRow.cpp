#include "views/command/window/CommandShortcutsRow.h"

#include "views/command/window/CommandShortcutButton.h"
#include "views/command/window/CreateNoteInlineButton.h"

#include <QHBoxLayout>

namespace {

constexpr int chipSpacing = 8;
constexpr int paddingX = 12;
constexpr int paddingY = 8;

} // namespace

CommandShortcutsRow::CommandShortcutsRow(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QHBoxLayout(this))
{
    m_layout->setContentsMargins(paddingX, paddingY, paddingX, paddingY);
    m_layout->setSpacing(chipSpacing);
    for (const auto &[command, number] : shortcutCommands()) {
        if (command != Command::newNote)
            m_layout->addWidget(makeCommandChip(command, number), 1);
    }
    showCreateNote(false);
}

QList<QPair<Command, int>> CommandShortcutsRow::shortcutCommands()
{
    QList<QPair<Command, int>> pairs;
    const QList<Command> commands = Command::allCases();
    for (qsizetype i = 0; i < commands.size(); ++i)
        pairs.append({commands[i], int(i) + 1});
    return pairs;
}

void CommandShortcutsRow::setCurrentText(const QString &text)
{
    // Exact and case-sensitive, anywhere in the text.
    showCreateNote(text.contains(QStringLiteral("/new_note")));
}

QWidget *CommandShortcutsRow::makeCommandChip(Command command, int number)
{
    auto *chip = new CommandShortcutButton(command, number, this);
    connect(chip, &ShortcutChip::clicked, this, [this, command] { Q_EMIT commandSelected(command); });
    return chip;
}

void CommandShortcutsRow::showCreateNote(bool show)
{
    if (m_firstChip && show == m_showsCreateNote)
        return;
    m_showsCreateNote = show;
    // A chip that comes back is a new one, so it starts unhovered and unpressed. The old one
    // may be the chip whose click is being handled: it goes once that click is over.
    if (m_firstChip) {
        m_layout->removeWidget(m_firstChip);
        m_firstChip->hide();
        m_firstChip->deleteLater();
    }
    if (show) {
        auto *createNoteChip = new CreateNoteInlineButton(this);
        connect(createNoteChip, &ShortcutChip::clicked, this, &CommandShortcutsRow::createNote);
        m_firstChip = createNoteChip;
    } else {
        m_firstChip = makeCommandChip(Command::newNote, 1);
    }
    m_layout->insertWidget(0, m_firstChip, 1);
}
