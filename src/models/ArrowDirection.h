#pragma once
// The direction in which a keyboard move shifted the selection of a list.
#include <QMetaType>

enum class ArrowDirection { up, down };

Q_DECLARE_METATYPE(ArrowDirection)
