// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <span>

namespace torvane {

// A rectangle of the desktop in pixels: its left and top edges, its width and height. Its right
// and bottom edges lie one past its last column and row.
struct DesktopRect {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int right() const { return x + width; }
    int bottom() const { return y + height; }
    bool operator==(const DesktopRect&) const = default;
};

struct DesktopSize {
    int width = 0;
    int height = 0;
};

// Where a side window and the main window stand, their frames included.
struct SidePlacement {
    DesktopRect main; // the main window, moved only where the side window had no room
    DesktopRect side;
};

// Where a side window whose frame is `side` big opens, given the main window's frame `main`, the
// available area of the screen (without its panels) and the frames of the side windows already
// open. The side window never covers the main window: it stands right of it, left of it, below or
// above it, in that order of preference, level with the main window's top (or left edge) or, to
// keep clear of the side windows already open, just past one of them, and moved inside the
// available area along the main window's side. Where no such place lies inside the area, the main
// window moves, as little as lets both fit side by side, and stays inside the area. Where even
// that does not fit, the two stand side by side with as little as can be of the side window
// outside the area. The costs, weighed in this order: the main window under a side window already
// open (never, where it can be helped), the side window outside the area, the main window moved,
// the side windows already open covered, the order of preference.
SidePlacement placeSideWindow(const DesktopRect& main, DesktopSize side,
                              const DesktopRect& available, std::span<const DesktopRect> open);

} // namespace torvane
