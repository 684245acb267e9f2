#pragma once
// Watches the application's key events and publishes which hint keys (Tab, the arrows,
// Return) are held, so that the results list can light their key caps. It only observes:
// every event goes on unchanged to the window's own key handling.
#include <QObject>
#include <QSet>
#include <QString>

class QKeyEvent;

class HintKeyMonitor : public QObject {
    Q_OBJECT
public:
    static constexpr char tabKey[] = "Tab";
    static constexpr char upKey[] = "\u2191";
    static constexpr char downKey[] = "\u2193";
    static constexpr char enterKey[] = "Enter";

    // Starts watching at once; stops when destroyed.
    explicit HintKeyMonitor(QObject *parent = nullptr);
    ~HintKeyMonitor() override;

    // The set as last published.
    QSet<QString> pressedKeys() const { return m_publishedKeys; }

Q_SIGNALS:
    // Published one event-loop turn after the key event, so the window's handling of the
    // same key has already run. The whole set is published, even when it did not change.
    void pressedKeysChanged(const QSet<QString> &pressedKeys);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void handleKeyPress(const QKeyEvent &event);
    void handleKeyRelease(const QKeyEvent &event);
    void schedulePublish();
    static QString hintKeyName(const QKeyEvent &event);

    QSet<QString> m_currentKeys;
    QSet<QString> m_publishedKeys;
};
