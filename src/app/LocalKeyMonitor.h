#pragma once
// The application's own shortcuts while one of its windows has the keyboard: Escape hides the
// floating window, the hotkey toggles it from any of the windows, and Ctrl+1, 2, 3 insert a
// command into it. An application-wide event filter, so it sees keys before any window does.
#include "models/Command.h"

#include <QObject>
#include <functional>

class QWidget;
class SettingsService;

class LocalKeyMonitor : public QObject {
    Q_OBJECT
public:
    static constexpr int escapeKeyCode = 53;

    struct Handlers {
        std::function<QWidget *()> floatingWindow;
        std::function<void()> toggle;
        std::function<void(Command)> insertCommand;
    };

    LocalKeyMonitor(SettingsService &settings, Handlers handlers, QObject *parent = nullptr);

    // The rules on one key press (stored encoding); true when the press was consumed. A held
    // key toggles the window once: its repeats are consumed without toggling again.
    bool handleKeyDown(int keyCode, quint64 modifiers, bool isAutoRepeat);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool floatingWindowIsKey() const;

    SettingsService &m_settings;
    Handlers m_handlers;
};
