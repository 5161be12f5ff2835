// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace torvane {

enum class MouseButton { Left, Other };

// Which of the pointer's events reach the level strip's handlers. A left-button press on the strip
// captures the mouse until the left button is released, so that moves and releases anywhere reach
// the strip, with rows beyond it; without capture only events over the strip do. A press of
// another button therefore starts a drag that a release away from the strip does not end.
class StripMouseCapture {
public:
    // Whether a press reaches the strip, which starts a drag; a left press that does also captures
    // the mouse. While captured, even a press away from the strip reaches it.
    bool press(MouseButton button, bool overStrip);

    // Whether a move of the pointer reaches the strip.
    bool move(bool overStrip) const;

    // Whether a release reaches the strip, which ends the drag; releasing the left button ends
    // the capture either way.
    bool release(MouseButton button, bool overStrip);

    bool captured() const { return captured_; }

private:
    bool reachesStrip(bool overStrip) const { return captured_ || overStrip; }

    bool captured_ = false;
};

} // namespace torvane
