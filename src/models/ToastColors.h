#pragma once
// Banner and icon colours of each toast kind. Header-only and apart from Toast.h: QColor
// belongs to Qt Gui, which only the drawing code takes on.
#include "models/Toast.h"

#include <QColor>

inline QColor colorOf(ToastType type)
{
    // Warnings share the red of errors; only success is green.
    return type == ToastType::success ? QColor(52, 199, 89) : QColor(255, 59, 48);
}

inline QColor iconColorOf(ToastType)
{
    return QColor(255, 255, 255);
}
