#pragma once
// One line of the commands page: the slash command in the accent colour in a column at least
// 120 points wide (so that the key caps line up), its key combination on a small cap, and
// one line about it.
#include <QWidget>

class OnboardingLabel;

class CommandRow : public QWidget {
    Q_OBJECT
public:
    static constexpr int commandColumnWidth = 120;

    CommandRow(const QString &command, const QString &shortcut, const QString &description, QWidget *parent = nullptr);

    OnboardingLabel *command() const { return m_command; }
    OnboardingLabel *shortcut() const { return m_shortcut; }
    OnboardingLabel *description() const { return m_description; }

private:
    OnboardingLabel *m_command;
    OnboardingLabel *m_shortcut;
    OnboardingLabel *m_description;
};
