#pragma once
// The hotkey on X11: a passive key grab on every root window, with the Caps Lock and Num Lock
// variants, read from Qt's xcb connection. A grab the server refuses (another client holds
// the combination) is reported as not allowed. The grab follows keyboard mapping changes.
#include "platform/hotkey/HotkeyMonitor.h"

#include <QAbstractNativeEventFilter>
#include <QList>
#include <optional>
#include <xcb/xcb.h>

struct _XCBKeySymbols;

class X11KeyGrabMonitor : public HotkeyMonitor, public QAbstractNativeEventFilter {
    Q_OBJECT
public:
    explicit X11KeyGrabMonitor(xcb_connection_t *connection, QObject *parent = nullptr);
    ~X11KeyGrabMonitor() override;

    bool isTrusted(int keyCode, quint64 modifiers) override;
    bool start(int keyCode, quint64 modifiers) override;
    void stop() override;
    bool hasKey(int keyCode) const override;
    QString accessHelp() const override;
    QString inactiveReason() const override;

    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;

private:
    struct Grab {
        xcb_window_t root;
        xcb_keycode_t keycode;
        uint16_t modifiers;
    };
    struct Hotkey {
        int keyCode;
        quint64 modifiers;
    };

    QList<Grab> grabsFor(const Hotkey &hotkey) const;
    bool grab(const QList<Grab> &grabs);
    void ungrab(const QList<Grab> &grabs);
    bool isGrabbedPress(xcb_keycode_t keycode, uint16_t state) const;
    bool handleKeyPress(const xcb_key_press_event_t &event);
    void handleKeyRelease(const xcb_key_release_event_t &event);
    void handleMappingNotify(xcb_mapping_notify_event_t *event);

    xcb_connection_t *m_connection;
    _XCBKeySymbols *m_keySymbols;
    QList<xcb_window_t> m_roots;
    std::optional<Hotkey> m_hotkey;
    QList<Grab> m_grabs;
    bool m_keyHeld = false;
    xcb_timestamp_t m_lastPressTime = 0;
    xcb_timestamp_t m_lastReleaseTime = 0;
};
