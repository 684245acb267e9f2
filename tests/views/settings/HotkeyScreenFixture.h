#pragma once
// The services behind the hotkey screen and its recorder, over a hotkey monitor the test
// drives, and a shown window to put the view under test in.
#include "FakeHotkeyMonitor.h"
#include "platform/hotkey/GlobalHotkeyManager.h"
#include "services/NotificationHub.h"
#include "services/SettingsService.h"
#include "services/ToastManager.h"
#include "views/controls/ModifierKeyNames.h"
#include "views/controls/TextButton.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>
#include <QVBoxLayout>
#include <memory>

struct HotkeyScreenFixture {
    SettingsService settings;
    ToastManager toasts;
    NotificationHub notifications;
    FakeHotkeyMonitor *monitor = nullptr;
    std::unique_ptr<GlobalHotkeyManager> hotkeys;
    std::unique_ptr<QWidget> window;

    explicit HotkeyScreenFixture(bool trusted)
    {
        auto fake = std::make_unique<FakeHotkeyMonitor>();
        fake->trusted = trusted;
        monitor = fake.get();
        hotkeys = std::make_unique<GlobalHotkeyManager>(settings, toasts, std::move(fake));
        window = std::make_unique<QWidget>();
        window->resize(650, 560);
        new QVBoxLayout(window.get());
    }

    // Shows the view in the window and waits until the window has the keyboard.
    template<typename View> View *show(View *view)
    {
        window->layout()->addWidget(view);
        window->show();
        QApplication::setActiveWindow(window.get());
        if (!QTest::qWaitForWindowActive(window.get()))
            qWarning("the test window did not become active");
        return view;
    }

    // Where the keyboard's events go: the focused control, or the window itself.
    QWidget *keyTarget() const
    {
        QWidget *focused = QApplication::focusWidget();
        return focused ? focused : window.get();
    }

    // A modifier key's own event, as the desktop sends it when the key goes down or up.
    void modifierKey(QEvent::Type type, Qt::Key key, Qt::KeyboardModifiers before) const
    {
        QKeyEvent event(type, key, before);
        QApplication::sendEvent(keyTarget(), &event);
    }

    static TextButton *button(QWidget *parent, const QString &title)
    {
        for (TextButton *candidate : parent->findChildren<TextButton *>()) {
            if (candidate->title() == title && candidate->isVisible())
                return candidate;
        }
        return nullptr;
    }

    // The labels the user reads on the caps.
    static QStringList labels(const QStringList &keys)
    {
        QStringList shown;
        for (const QString &key : keys)
            shown.append(ModifierKeyNames::platformLabel(key));
        return shown;
    }
};
