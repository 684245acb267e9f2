#pragma once
// One line of the commands page: the slash command in the accent colour in a column at least
// 120 points wide (so that the key caps line up), its key combination on a small cap, and
// one line about it.
#include <QWidget>

class TextView;

class CommandRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int commandColumnWidth = 120;

    CommandRow(const QString &command, const QString &shortcut, const QString &description, QWidget *parent = nullptr);

    TextView *command() const { return m_command; }
    TextView *shortcut() const { return m_shortcut; }
    TextView *description() const { return m_description; }

private:
    TextView *m_command;
    TextView *m_shortcut;
    TextView *m_description;
};
