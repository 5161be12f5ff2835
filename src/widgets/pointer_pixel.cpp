// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/pointer_pixel.h"

#include <cmath>

namespace torvane {

QPoint pixelUnderPointer(const QWidget& receiver, const QMouseEvent& event)
{
    // Qt gives a widget the pointer's position in the window rounded to whole pixels, and keeps
    // the exact one as the event's scene position. An event made for the widget alone, as tests
    // make them, carries the widget's own position there instead.
    QPointF at = event.position();
    if (event.scenePosition() != at) {
        at = event.scenePosition() - QPointF(receiver.mapTo(receiver.window(), QPoint(0, 0)));
    }
    return {static_cast<int>(std::floor(at.x())), static_cast<int>(std::floor(at.y()))};
}

} // namespace torvane
