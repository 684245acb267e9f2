#include "platform/notification/DesktopNotifier.h"

namespace {

// Systems without a notification service we support: the toast stays in Mirvale's windows.
class NoDesktopNotifier final : public DesktopNotifier {
public:
    void notify(const Toast &) override { }
};

} // namespace

std::unique_ptr<DesktopNotifier> DesktopNotifier::createForThisSystem()
{
    return std::make_unique<NoDesktopNotifier>();
}
