#pragma once
// The standard colour and the padding that the settings screens name beside the shared look.
#include "views/controls/Theme.h"

#include <QColor>

namespace SettingsLook {

// The padding a stack gets when its amount is left to the platform.
constexpr int defaultPadding = 16;

// The platform's standard red (its light-appearance value).
inline QColor red(qreal opacity = 1.0)
{
    return Theme::withOpacity(QColor(255, 59, 48), opacity);
}

} // namespace SettingsLook
