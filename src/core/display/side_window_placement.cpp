// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/display/side_window_placement.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <tuple>
#include <vector>

namespace torvane {

namespace {

enum class Side { Right, Left, Below, Above };
constexpr Side kSides[] = {Side::Right, Side::Left, Side::Below, Side::Above};

bool acrossX(Side side)
{
    return side == Side::Right || side == Side::Left;
}

// Whether the side window comes after the main window along its axis: right of it or below it.
bool after(Side side)
{
    return side == Side::Right || side == Side::Below;
}

// start, moved into first..end − length, or to first when length does not fit.
int within(int start, int length, int first, int end)
{
    return std::max(first, std::min(start, end - length));
}

std::int64_t overlap(const DesktopRect& a, const DesktopRect& b)
{
    const std::int64_t width = std::max(0, std::min(a.right(), b.right()) - std::max(a.x, b.x));
    const std::int64_t height = std::max(0, std::min(a.bottom(), b.bottom()) - std::max(a.y, b.y));
    return width * height;
}

// How much of the rectangle the windows cover, each counted apart.
std::int64_t coveredBy(const DesktopRect& rect, std::span<const DesktopRect> windows)
{
    std::int64_t covered = 0;
    for (const DesktopRect& window : windows) {
        covered += overlap(rect, window);
    }
    return covered;
}

std::int64_t area(const DesktopRect& rect)
{
    return std::int64_t{rect.width} * rect.height;
}

// The main window's edge along the side's axis, for a main window of mainLength and a side
// window of sideLength in the area's first..end: where it is when both fit there, else moved as
// little as lets both fit; where they cannot, at the area's edge away from the side window,
// keeping its own top-left corner inside.
int mainEdgeBeside(Side side, int edge, int mainLength, int sideLength, int first, int end)
{
    const int lowest = first + (after(side) ? 0 : sideLength);
    const int highest = end - mainLength - (after(side) ? sideLength : 0);
    if (lowest <= highest) {
        return std::clamp(edge, lowest, highest);
    }
    return after(side) ? first : std::max(first, end - mainLength);
}

// The side window's frame on the given side of the main window's frame, from `start` across
// the axis, moved inside the available area across it.
DesktopRect sideFrame(Side side, const DesktopRect& main, DesktopSize size, int start,
                      const DesktopRect& available)
{
    DesktopRect frame{0, 0, size.width, size.height};
    if (acrossX(side)) {
        frame.x = after(side) ? main.right() : main.x - size.width;
        frame.y = within(start, size.height, available.y, available.bottom());
    } else {
        frame.y = after(side) ? main.bottom() : main.y - size.height;
        frame.x = within(start, size.width, available.x, available.right());
    }
    return frame;
}

// Where the side window may start across its axis: level with the main window, or just past
// one of the side windows already open, on either side of it.
std::vector<int> startsAcross(Side side, const DesktopRect& main, DesktopSize size,
                              std::span<const DesktopRect> open)
{
    std::vector<int> starts{acrossX(side) ? main.y : main.x};
    for (const DesktopRect& other : open) {
        if (acrossX(side)) {
            starts.push_back(other.bottom());
            starts.push_back(other.y - size.height);
        } else {
            starts.push_back(other.right());
            starts.push_back(other.x - size.width);
        }
    }
    return starts;
}

} // namespace

SidePlacement placeSideWindow(const DesktopRect& main, DesktopSize side,
                              const DesktopRect& available, std::span<const DesktopRect> open)
{
    // The main window covered, the side window outside the area, the main window moved, the
    // side windows covered, the order of preference.
    using Cost = std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t, int>;
    std::optional<Cost> best;
    SidePlacement chosen{main, {}};
    int order = 0;
    for (const Side at : kSides) {
        DesktopRect moved = main;
        if (acrossX(at)) {
            moved.x =
                mainEdgeBeside(at, main.x, main.width, side.width, available.x, available.right());
        } else {
            moved.y = mainEdgeBeside(at, main.y, main.height, side.height, available.y,
                                     available.bottom());
        }
        for (const DesktopRect& mainFrame : {main, moved}) {
            const std::int64_t shift = std::abs(std::int64_t{mainFrame.x} - main.x) +
                                       std::abs(std::int64_t{mainFrame.y} - main.y);
            const std::int64_t mainCovered = coveredBy(mainFrame, open);
            for (const int start : startsAcross(at, mainFrame, side, open)) {
                const DesktopRect frame = sideFrame(at, mainFrame, side, start, available);
                const Cost cost{mainCovered, area(frame) - overlap(frame, available), shift,
                                coveredBy(frame, open), order++};
                if (!best || cost < *best) {
                    best = cost;
                    chosen = {mainFrame, frame};
                }
            }
        }
    }
    return chosen;
}

} // namespace torvane
