// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/window_placement.h"

#include <gtest/gtest.h>

namespace torvane {
namespace {

TEST(PlaceBesideTest, RightWhereThereIsRoomElseLeftAlwaysInside)
{
    const QRect screen(0, 0, 1920, 1080);
    const QSize measures(300, 400);
    struct Case {
        const char* what;
        QRect main;
        QRect available;
        QPoint expected;
    };
    const Case cases[] = {
        {"centred on a wide screen", {629, 310, 662, 460}, screen, {1291, 310}},
        {"near the right edge", {1200, 310, 662, 460}, screen, {900, 310}},
        {"the right edge exactly", {958, 0, 662, 460}, screen, {1620, 0}},
        {"one pixel short on the right", {959, 0, 662, 460}, screen, {659, 0}},
        {"no room either side", {100, 310, 1700, 460}, screen, {0, 310}},
        {"low on the screen", {100, 900, 662, 460}, screen, {762, 680}},
        {"above the available area", {100, -50, 662, 460}, {0, 30, 1920, 1050}, {762, 30}},
        {"a second screen on the right", {2000, 100, 662, 460}, {1920, 0, 1280, 1024}, {2662, 100}},
        {"a screen smaller than the window", {0, 0, 200, 200}, {0, 0, 250, 300}, {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(placeBeside(c.main, measures, c.available), c.expected);
    }
}

} // namespace
} // namespace torvane
