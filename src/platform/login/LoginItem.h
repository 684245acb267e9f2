#pragma once
// The system's record that the application starts when the user logs in. One
// implementation per system, chosen by the build (XDG autostart on Linux).
#include <QString>
#include <memory>

class LoginItem {
public:
    virtual ~LoginItem() = default;

    // The system's answer; only a registered, active item counts as enabled.
    virtual bool isEnabled() const = 0;
    // Each returns an empty text on success, else why it failed.
    virtual QString registerItem() = 0;
    virtual QString unregisterItem() = 0;

    static std::unique_ptr<LoginItem> createForThisSystem();
};
