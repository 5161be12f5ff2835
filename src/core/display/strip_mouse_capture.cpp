// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/display/strip_mouse_capture.h"

namespace torvane {

// Answers, for each pointer event, whether the strip gets it, from the capture state and the
// pointer's place.
bool StripMouseCapture::press(MouseButton button, bool overStrip)
{
    const bool reached = reachesStrip(overStrip);
    if (reached && button == MouseButton::Left) {
        captured_ = true;
    }
    return reached;
}

bool StripMouseCapture::move(bool overStrip) const
{
    return reachesStrip(overStrip);
}

bool StripMouseCapture::release(MouseButton button, bool overStrip)
{
    // Read before the capture ends, so that the left release ending it still reaches the strip
    // from anywhere.
    const bool reached = reachesStrip(overStrip);
    if (button == MouseButton::Left) {
        captured_ = false;
    }
    return reached;
}

} // namespace torvane
