// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/display/side_window_placement.h"

#include <ostream>
#include <vector>

#include <gtest/gtest.h>

namespace torvane {

// Checks where placeSideWindow puts a side window next to the main one, and whether it shifts the
// main window to make room. Rows of a table hold the starting rectangles and the expected results.
// One loop runs them all, compares both returned rectangles and tests that they stay clear of each
// other. The printer here makes failed comparisons readable; it stands outside the unnamed
// namespace because GoogleTest finds it through the namespace of its argument type.
void PrintTo(const DesktopRect& rect, std::ostream* out)
{
    *out << "(" << rect.x << ", " << rect.y << ") " << rect.width << " x " << rect.height;
}

namespace {

// The frames as openbox draws them round the main window and "Mesures" at scale 1; at scale 2
// the program works in the same logical pixels, on a screen of half the size.
constexpr DesktopSize kMain{656, 460};
// Taller than the main window, so it can run off the bottom where the main one still fits: from y
// 600 the main window ends at 1060, but this one would end at 1189 on a 1080-pixel screen and goes
// up to 1080 - 589 = 491.
constexpr DesktopSize kMesures{331, 589};

DesktopRect at(int x, int y, DesktopSize size)
{
    return {x, y, size.width, size.height};
}

DesktopRect screen(int width, int height)
{
    return {0, 0, width, height};
}

bool overlaps(const DesktopRect& a, const DesktopRect& b)
{
    // The comparisons are strict, so windows that only touch do not overlap: a main window at x
    // 632 ends at 1288, exactly where its side window starts.
    return a.x < b.right() && b.x < a.right() && a.y < b.bottom() && b.y < a.bottom();
}

TEST(SideWindowPlacement, BesideAboveOrBelowTheMainWindowAndMovingItOnlyWhereThereIsNoRoom)
{
    struct Case {
        const char* what;
        DesktopRect main;
        DesktopSize side;
        // Need not start at the origin. With a panel 30 pixels high the side window starts at y
        // 30, even though the main window stays at y 10.
        DesktopRect available;
        std::vector<DesktopRect> open;
        DesktopRect mainAfter;
        DesktopRect sideAt;
    };
    // The horizontal limits follow from the widths. From x 933 the two windows end at 933 + 656 +
    // 331 = 1920 and just fit; from 934 they need 1921, so the side window goes left, to 934 - 331
    // = 603. On 1280 pixels a centred main window leaves 312 on either side, too few for 331, and
    // moves to 1280 - 331 - 656 = 293.
    const Case cases[] = {
        {"centred on a wide screen: on the right, level with its top",
         at(632, 310, kMain),
         kMesures,
         screen(1920, 1080),
         {},
         at(632, 310, kMain),
         at(1288, 310, kMesures)},
        {"the right edge exactly",
         at(933, 310, kMain),
         kMesures,
         screen(1920, 1080),
         {},
         at(933, 310, kMain),
         at(1589, 310, kMesures)},
        {"one column short on the right: on the left",
         at(934, 310, kMain),
         kMesures,
         screen(1920, 1080),
         {},
         at(934, 310, kMain),
         at(603, 310, kMesures)},
        {"low on the screen: moved up inside it",
         at(632, 600, kMain),
         kMesures,
         screen(1920, 1080),
         {},
         at(632, 600, kMain),
         at(1288, 491, kMesures)},
        {"neither side has room: below",
         at(100, 0, {1700, 300}),
         kMesures,
         screen(1920, 1080),
         {},
         at(100, 0, {1700, 300}),
         at(100, 300, kMesures)},
        {"neither side nor below: above",
         at(100, 600, {1700, 300}),
         kMesures,
         screen(1920, 1080),
         {},
         at(100, 600, {1700, 300}),
         at(100, 11, kMesures)},
        {"centred on 1280 x 1024: the main window moves left for it",
         at(312, 282, kMain),
         kMesures,
         screen(1280, 1024),
         {},
         at(293, 282, kMain),
         at(949, 282, kMesures)},
        {"centred on 2560 x 1600 at scale 2: the same",
         at(312, 170, kMain),
         kMesures,
         screen(1280, 800),
         {},
         at(293, 170, kMain),
         at(949, 170, kMesures)},
        {"a panel along the top",
         at(100, 10, kMain),
         kMesures,
         {0, 30, 1920, 1050},
         {},
         at(100, 10, kMain),
         at(756, 30, kMesures)},
        {"a second screen on the right",
         at(2000, 100, kMain),
         kMesures,
         {1920, 0, 1280, 1024},
         {},
         at(2000, 100, kMain),
         at(2656, 100, kMesures)},
        {"too small for both: side by side, as little outside as can be",
         at(72, 70, kMain),
         kMesures,
         screen(800, 600),
         {},
         at(0, 70, kMain),
         at(656, 11, kMesures)},
        {"smaller than the main window: still clear of it",
         at(0, 0, kMain),
         kMesures,
         screen(250, 300),
         {},
         at(0, 0, kMain),
         at(656, 0, kMesures)},
        {"a second side window: below the first on the right",
         at(632, 100, kMain),
         {331, 300},
         screen(1920, 1080),
         {at(1288, 100, kMesures)},
         at(632, 100, kMain),
         at(1288, 689, {331, 300})},
        {"no room for all: over the first as little as can be, the main window kept",
         at(293, 282, kMain),
         kMesures,
         screen(1280, 1024),
         {at(949, 282, kMesures)},
         at(293, 282, kMain),
         at(949, 0, kMesures)},
        {"the main window moved the way that keeps it clear of a side window already open",
         at(312, 0, kMain),
         kMesures,
         screen(1280, 1024),
         {at(0, 0, {300, 1024})},
         at(331, 0, kMain),
         at(0, 0, kMesures)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const SidePlacement placed = placeSideWindow(c.main, c.side, c.available, c.open);
        EXPECT_EQ(placed.main, c.mainAfter);
        EXPECT_EQ(placed.side, c.sideAt);
        // Also guards the table itself: a row whose expected rectangles overlapped would pass both
        // comparisons above but fail here.
        EXPECT_FALSE(overlaps(placed.main, placed.side));
    }
}

} // namespace
} // namespace torvane
