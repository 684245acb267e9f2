#pragma once
// The desktop's own notifications, for a toast that no window of Mirvale is there to show.
// One implementation per system, chosen by the build; sending never fails the caller.
#include "models/Toast.h"

#include <memory>

class DesktopNotifier {
public:
    virtual ~DesktopNotifier() = default;

    virtual void notify(const Toast &toast) = 0;

    static std::unique_ptr<DesktopNotifier> createForThisSystem();
};
