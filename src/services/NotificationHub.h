#pragma once
// In-process notifications: one signal per name, emitted on the GUI thread.
#include "models/ArrowDirection.h"
#include "models/Command.h"

#include <QObject>
#include <optional>

class NotificationHub : public QObject {
    Q_OBJECT
public:
    static constexpr char globalHotkeyChangedName[] = "GlobalHotkeyChanged";
    static constexpr char insertCommandName[] = "InsertCommand";
    static constexpr char scrollToSelectedItemName[] = "ScrollToSelectedItem";
    static constexpr char scrollToSelectedSearchResultName[] = "ScrollToSelectedSearchResult";

    static NotificationHub &shared();
    explicit NotificationHub(QObject *parent = nullptr);

    void postGlobalHotkeyChanged() { Q_EMIT globalHotkeyChanged(); }
    void postInsertCommand(Command command) { Q_EMIT insertCommand(command); }
    void postScrollToSelectedItem(std::optional<ArrowDirection> direction = std::nullopt)
    {
        Q_EMIT scrollToSelectedItem(direction);
    }
    void postScrollToSelectedSearchResult(std::optional<ArrowDirection> direction = std::nullopt)
    {
        Q_EMIT scrollToSelectedSearchResult(direction);
    }

Q_SIGNALS:
    void globalHotkeyChanged();
    void insertCommand(Command command);
    // No direction when the selection was put on the first row rather than moved.
    void scrollToSelectedItem(std::optional<ArrowDirection> direction);
    // No direction when the keyboard focus entered the list.
    void scrollToSelectedSearchResult(std::optional<ArrowDirection> direction);
};
