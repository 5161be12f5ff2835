// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMouseEvent>
#include <QPoint>
#include <QWidget>

namespace torvane {

// The pixel under the pointer of a mouse event given to `receiver`, in the receiver's own pixels:
// the exact position rounded down, so that at a scale factor of 2 a press on either half of a
// pixel gives that pixel.
QPoint pixelUnderPointer(const QWidget& receiver, const QMouseEvent& event);

} // namespace torvane
