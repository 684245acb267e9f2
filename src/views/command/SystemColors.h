#pragma once
// The platform's standard blue and green (the light-appearance values), which the command
// window's tokens and suggestion icons use.
#include "views/controls/Theme.h"

#include <QColor>

namespace SystemColors {

inline QColor blue(qreal opacity = 1.0)
{
    return Theme::withOpacity(QColor(0, 122, 255), opacity);
}

inline QColor green(qreal opacity = 1.0)
{
    return Theme::withOpacity(QColor(52, 199, 89), opacity);
}

} // namespace SystemColors
