#include "platform/login/LoginItem.h"

namespace {

// Systems without a login-item mechanism we support: never enabled, every change fails.
class UnsupportedLoginItem final : public LoginItem {
public:
    bool isEnabled() const override { return false; }
    QString registerItem() override { return QStringLiteral("Launch at login is not supported on this system"); }
    QString unregisterItem() override { return {}; }
};

} // namespace

std::unique_ptr<LoginItem> LoginItem::createForThisSystem()
{
    return std::make_unique<UnsupportedLoginItem>();
}
