// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/display/canvas.h"
#include "core/display/screen.h"
#include "core/scope_state.h"
#include "support/canvas_pixels.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace torvane {
namespace {

constexpr Rgb kWhite = rgb(255, 255, 255);
constexpr int kCentrePx = 190;
constexpr int kLastPx = kScreenPx - 1;

// What an opaque line of this style and colour, drawn from its start over the background brush,
// paints `position` pixels along.
Rgb linePixel(PenStyle style, Rgb colour, int position)
{
    Canvas scratch(kScreenPx, 1);
    scratch.brush.color = kBackground;
    scratch.pen = Pen{colour, style, PenMode::Copy};
    scratch.MoveTo(0, 0);
    scratch.LineTo(kScreenPx, 0);
    return scratch.pixel(position, 0);
}

Rgb graticulePixel(int lineIndex, int position)
{
    return linePixel(lineIndex == 5 ? PenStyle::Solid : PenStyle::Dot, kGraticule, position);
}

bool isTick(int position)
{
    return position % 8 == 5;
}

class ScreenTest : public ::testing::Test {
protected:
    ScreenTest() { state.resetToDefaults(); }

    void redraw() { dessineFond(canvas, state); }

    ScopeState state;
    Canvas canvas{kScreenPx, kScreenPx, kWhite};
};

TEST_F(ScreenTest, BackgroundCoversTheWholeBitmap)
{
    redraw();
    EXPECT_EQ(testing::pixelsOfColour(canvas, kWhite), 0);
    for (const Point p : {Point{1, 1}, Point{kLastPx, 1}, Point{0, kLastPx},
                          Point{kLastPx, kLastPx}, Point{200, 300}, Point{100, 150}}) {
        SCOPED_TRACE(::testing::Message() << p.x << ", " << p.y);
        EXPECT_EQ(canvas.pixel(p.x, p.y), kBackground);
    }
}

TEST_F(ScreenTest, GraticuleLinesAreDottedButTheSolidCentreLines)
{
    redraw();
    ASSERT_EQ(linePixel(PenStyle::Dot, kGraticule, 4), kBackground); // the dots have gaps
    for (int i = 1; i <= 9; ++i) {
        const int a = 38 * i;
        // Up to the first line across, clear of the memorised trace on row 0; the ticks across the
        // centre lines are checked on their own.
        for (int p = 1; p < 38; ++p) {
            SCOPED_TRACE(::testing::Message() << "line " << a << ", " << p << " along");
            if (a == kCentrePx && isTick(p)) {
                continue;
            }
            EXPECT_EQ(canvas.pixel(p, a), graticulePixel(i, p));
            if (a != state.curseurT1 && a != state.curseurT2) {
                EXPECT_EQ(canvas.pixel(a, p), graticulePixel(i, p));
            }
        }
    }
    // The screen's edges carry no line.
    EXPECT_EQ(canvas.pixel(20, kLastPx), kBackground);
    EXPECT_EQ(canvas.pixel(kLastPx, 20), kBackground);
}

TEST_F(ScreenTest, LinePairsGoOutOneIndexAtATime)
{
    redraw();
    int decisive = 0;
    for (int i = 1; i <= 9; ++i) {     // column 38 × i
        for (int j = 1; j <= 9; ++j) { // row 38 × j
            const int x = 38 * i;
            const int y = 38 * j;
            if (x == state.curseurT1 || x == state.curseurT2) {
                continue;
            }
            SCOPED_TRACE(::testing::Message() << "crossing " << x << ", " << y);
            const Rgb horizontal = graticulePixel(j, x);
            const Rgb vertical = graticulePixel(i, y);
            // Pairs go out in the order 1..9, the horizontal line of each first, so the later
            // index lies on top and the vertical one where both share it. (Within one pair the
            // order cannot show: both lines reach their crossing at the same point of the dots.)
            EXPECT_EQ(canvas.pixel(x, y), j > i ? horizontal : vertical);
            decisive += horizontal != vertical ? 1 : 0;
        }
    }
    EXPECT_GT(decisive, 0);
}

TEST_F(ScreenTest, TicksCrossTheCentreLinesEveryEightPixels)
{
    redraw();
    for (int p = 5; p < kScreenPx; p += 8) {
        SCOPED_TRACE(p);
        for (int across = 188; across <= 191; ++across) {
            EXPECT_EQ(canvas.pixel(p, across), kBlack);
            EXPECT_EQ(canvas.pixel(across, p), kBlack);
        }
        EXPECT_NE(canvas.pixel(p, 187), kBlack);
        EXPECT_NE(canvas.pixel(p, 192), kBlack);
        EXPECT_NE(canvas.pixel(187, p), kBlack);
        EXPECT_NE(canvas.pixel(192, p), kBlack);
    }
    EXPECT_EQ(canvas.pixel(373, 190), kBlack); // the last of 47 in each direction
    EXPECT_EQ(canvas.pixel(190, 373), kBlack);
    EXPECT_EQ(canvas.pixel(189, 189), kBlack); // the two ticks that cross each other
    EXPECT_EQ(canvas.pixel(kCentrePx, kCentrePx), kGraticule);
    // 47 ticks of 4 pixels each way, sharing (189, 189), and nothing else black.
    EXPECT_EQ(testing::pixelsOfColour(canvas, kBlack), 2 * 47 * 4 - 1);
}

TEST_F(ScreenTest, CursorLinesRunDownWholeColumns)
{
    struct Case {
        std::int32_t t1;
        std::int32_t t2;
    };
    const Case cases[] = {{114, 266}, {0, kLastPx}, {kLastPx, 0}, {150, 150}, {266, 266}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "T1 " << c.t1 << ", T2 " << c.t2);
        state.curseurT1 = c.t1;
        state.curseurT2 = c.t2;
        redraw();
        for (int y = 1; y < kScreenPx; ++y) { // row 0 carries the memorised trace
            SCOPED_TRACE(y);
            // Opaque: the gaps show the background, whatever lay beneath; T2 lies over T1.
            EXPECT_EQ(canvas.pixel(c.t2, y), linePixel(PenStyle::Dot, kYellow, y));
            if (c.t1 != c.t2) {
                EXPECT_EQ(canvas.pixel(c.t1, y), linePixel(PenStyle::Dash, kRed, y));
            }
        }
        EXPECT_EQ(canvas.pixel(c.t1, 0), kMemoryColour);
        EXPECT_EQ(canvas.pixel(c.t2, 0), kMemoryColour);
    }
    // Without a cursor on them, columns 114 and 266 show their graticule lines again.
    for (int y = 1; y < 38; ++y) {
        EXPECT_EQ(canvas.pixel(114, y), graticulePixel(3, y));
    }
}

TEST_F(ScreenTest, AllZeroMemorisedTraceLiesAlongTheTopRow)
{
    redraw();
    for (int x = 0; x < kScreenPx; ++x) {
        EXPECT_EQ(canvas.pixel(x, 0), kMemoryColour) << x;
    }
    EXPECT_EQ(testing::pixelsOfColour(canvas, kMemoryColour), kScreenPx);
}

TEST_F(ScreenTest, RedrawLeavesTheSolidCopyPenInTraceColourAndTheBackgroundBrush)
{
    canvas.pen = Pen{kRed, PenStyle::Dash, PenMode::NotXor};
    canvas.brush.color = kWhite;
    redraw();
    EXPECT_EQ(canvas.pen.color, kTraceColour);
    EXPECT_EQ(canvas.pen.style, PenStyle::Solid);
    EXPECT_EQ(canvas.pen.mode, PenMode::Copy);
    EXPECT_EQ(canvas.brush.color, kBackground);
}

class DessineMemoireTest : public ScreenTest {
protected:
    DessineMemoireTest()
    {
        canvas.brush.color = kBackground;
        canvas.FillRect(0, 0, kScreenPx, kScreenPx);
        canvas.pen = Pen{kTraceColour, PenStyle::Solid, PenMode::Copy};
    }
};

// Point i lies in column i div zoom on the three slow time bases and i × zoom on the three fast
// ones. The rows cycle through 50, 70, 90, 110 and 130, so that each point below is told apart
// from its neighbours; the last point of each row of the table lies at the right edge.
TEST_F(DessineMemoireTest, PointsLieWhereTheCurrentTimeBasePutsThem)
{
    for (std::int32_t i = 0; i <= 1600; ++i) {
        state.traceMemoire[i] = 50 + i % 5 * 20;
    }
    struct Point {
        std::int32_t index;
        int column;
        int row;
    };
    struct TimeBaseCase {
        std::int32_t baseTemps;
        std::int32_t zoom;
        std::vector<Point> points;
    };
    const TimeBaseCase cases[] = {
        {1, 4, {{7, 1, 90}, {1000, 250, 50}, {1511, 377, 70}}},
        {2, 2, {{7, 3, 90}, {301, 150, 70}, {755, 377, 50}}},
        {3, 1, {{7, 7, 90}, {203, 203, 110}, {377, 377, 90}}},
        {4, 2, {{7, 14, 90}, {100, 200, 50}, {188, 376, 110}}},
        {5, 4, {{7, 28, 90}, {51, 204, 70}, {94, 376, 130}}},
        {6, 8, {{7, 56, 90}, {24, 192, 130}, {47, 376, 90}}},
    };
    for (const TimeBaseCase& c : cases) {
        SCOPED_TRACE("time base " + std::to_string(c.baseTemps));
        state.baseTemps = c.baseTemps;
        state.zoom = c.zoom;
        canvas.FillRect(0, 0, kScreenPx, kScreenPx);
        dessineMemoire(canvas, state);
        for (const Point& point : c.points) {
            EXPECT_EQ(canvas.pixel(point.column, point.row), kMemoryColour)
                << "point " << point.index;
        }
    }
}

TEST_F(DessineMemoireTest, FastestTimeBaseRunsOffTheRightEdgeAfterPoint47)
{
    state.baseTemps = 6;
    state.zoom = 8;
    for (std::int32_t i = 0; i <= 1600; ++i) {
        state.traceMemoire[i] = 100 + i % 2 * 40;
    }
    dessineMemoire(canvas, state);
    for (std::int32_t i = 0; i <= 47; ++i) {
        EXPECT_EQ(canvas.pixel(8 * i, state.traceMemoire[i]), kMemoryColour) << i;
    }
    // The line from point 47 at (376, 140) to point 48 at (384, 100) leaves through column 377.
    int inLastColumn = 0;
    for (int y = 100; y <= 140; ++y) {
        inLastColumn += canvas.pixel(kLastPx, y) == kMemoryColour ? 1 : 0;
    }
    EXPECT_GT(inLastColumn, 0);
}

TEST_F(DessineMemoireTest, PolylineStopsAtTheLastEntry)
{
    // Only a zoom of 8 on a compressing time base, which no time-base row pairs, would bring
    // points past entry 2850 onto the screen: the polyline ends with the entry at x = 356.
    state.baseTemps = 1;
    state.zoom = 8;
    state.traceMemoire.fill(100);
    dessineMemoire(canvas, state);
    for (int x = 0; x <= 355; ++x) {
        EXPECT_EQ(canvas.pixel(x, 100), kMemoryColour) << x;
    }
    for (int x = 356; x < kScreenPx; ++x) {
        EXPECT_EQ(canvas.pixel(x, 100), kBackground) << x;
    }
}

TEST_F(DessineMemoireTest, DrawsInThePensModeAndRestoresOnlyItsColour)
{
    canvas.pen = Pen{kTraceColour, PenStyle::Solid, PenMode::NotXor};
    dessineMemoire(canvas, state);
    for (int x = 0; x < kScreenPx; ++x) {
        EXPECT_EQ(canvas.pixel(x, 0), rgb(246, 79, 87)) << x;
    }
    EXPECT_EQ(canvas.pen.color, kTraceColour);
    EXPECT_EQ(canvas.pen.style, PenStyle::Solid);
    EXPECT_EQ(canvas.pen.mode, PenMode::NotXor);

    canvas.pen = Pen{kRed, PenStyle::Dot, PenMode::Copy};
    dessineMemoire(canvas, state);
    EXPECT_EQ(canvas.pixel(0, 0), kMemoryColour);
    EXPECT_EQ(canvas.pixel(3, 0), kBackground); // the dotted pen's first gap
    EXPECT_EQ(canvas.pen.color, kTraceColour);
    EXPECT_EQ(canvas.pen.style, PenStyle::Dot);
    EXPECT_EQ(canvas.pen.mode, PenMode::Copy);
}

} // namespace
} // namespace torvane
