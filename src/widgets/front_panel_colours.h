// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/display/canvas.h"

#include <QColor>
#include <QWidget>

namespace torvane {

// A colour of the core's canvas as the toolkit takes it.
inline QColor qtColour(Rgb colour)
{
    return QColor::fromRgb(colour);
}

// The readouts' look: lime text on green.
void setLimeOnGreen(QWidget& widget);

} // namespace torvane
