// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/display/canvas.h"
#include "core/display/screen.h"
#include "core/display/voltage_cursors.h"
#include "core/scope_state.h"
#include "support/canvas_pixels.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::pixelsOf;

ScopeState stateAt(std::int32_t calibre, std::int32_t positionZero)
{
    ScopeState state;
    state.resetToDefaults();
    state.calibre = calibre;
    state.positionZero = positionZero;
    return state;
}

// A level stands on the row the trace draws a sample of that level on.
TEST(VoltageCursorGeometry, RowsOfLevels)
{
    struct Case {
        std::int32_t calibre;
        std::int32_t positionZero;
        std::int32_t niveau;
        std::int32_t row;
    };
    const Case cases[] = {
        {1, 189, 0, 189},   {1, 189, 25, 151},   {1, 189, 100, 36}, {1, 189, 128, -7},
        {2, 189, 100, 113}, {10, 189, 128, 170}, {1, 95, 64, -3},   {5, 283, 100, 253},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "calibre " << c.calibre << ", position "
                                          << c.positionZero << ", level " << c.niveau);
        const ScopeState state = stateAt(c.calibre, c.positionZero);
        EXPECT_EQ(ligneDuNiveauTension(c.niveau, state), c.row);
    }
}

// A click on a level's row gives that level back wherever a row holds one level; where it holds
// several (from 2 V a division), the lowest of them; a row between two levels' rows, the nearer.
TEST(VoltageCursorGeometry, TheLevelOfAClickedRow)
{
    for (const std::int32_t calibre : {1, 2, 5, 10}) {
        for (const std::int32_t positionZero : {95, 189, 283}) {
            SCOPED_TRACE(::testing::Message()
                         << "calibre " << calibre << ", position " << positionZero);
            const ScopeState state = stateAt(calibre, positionZero);
            for (std::int32_t niveau = kLowestCursorLevel; niveau <= kHighestValue; ++niveau) {
                const std::int32_t row = ligneDuNiveauTension(niveau, state);
                const std::int32_t found = niveauDeLaLigne(row, state);
                EXPECT_EQ(ligneDuNiveauTension(found, state), row) << "level " << niveau;
                EXPECT_LE(found, niveau);
            }
            for (std::int32_t y = -20; y < kScreenPx + 20; ++y) {
                const std::int32_t found = niveauDeLaLigne(y, state);
                const std::int32_t distance = std::abs(ligneDuNiveauTension(found, state) - y);
                for (std::int32_t other = kLowestCursorLevel; other <= kHighestValue; ++other) {
                    EXPECT_GE(std::abs(ligneDuNiveauTension(other, state) - y), distance)
                        << "row " << y << ", level " << other;
                }
            }
        }
    }
    // Row 150 lies between the rows of 25 (151) and 26 (150) at 1 V a division; row 152 between
    // 24 (153) and 25 (151), as near to each: the lower.
    const ScopeState state = stateAt(1, 189);
    EXPECT_EQ(niveauDeLaLigne(150, state), 26);
    EXPECT_EQ(niveauDeLaLigne(152, state), 24);
    EXPECT_EQ(niveauDeLaLigne(0, state), 124);
    EXPECT_EQ(niveauDeLaLigne(377, state), 0);
}

// Both cursors run across the whole row, opaque, in their own colour and pattern.
TEST(VoltageCursorLines, DrawnAcrossTheScreen)
{
    ScopeState state = stateAt(1, 189);
    const VoltageCursors cursors{.shown = true, .niveauV1 = 25, .niveauV2 = 100};
    Canvas canvas(kScreenPx, kScreenPx);
    dessineFond(canvas, state, cursors);
    const std::int32_t v1 = 151;
    const std::int32_t v2 = 36;
    for (int x = 0; x < kScreenPx; ++x) {
        SCOPED_TRACE(x);
        // Column 114 is T1's, 266 T2's: the cursors lie over them.
        EXPECT_EQ(canvas.pixel(x, v1), x % 12 < 8 ? kCursorV1Colour : kBackground);
        EXPECT_EQ(canvas.pixel(x, v2), x % 3 == 0 ? kCursorV2Colour : kBackground);
    }
    EXPECT_EQ(canvas.pen.color, kTraceColour);
    EXPECT_EQ(canvas.pen.style, PenStyle::Solid);
    EXPECT_EQ(canvas.pen.mode, PenMode::Copy);
}

// V2 lies over V1 where both stand on one row, and the memorised trace over both.
TEST(VoltageCursorLines, StackedUnderTheMemorisedTrace)
{
    ScopeState state = stateAt(1, 189);
    state.traceMemoire.fill(151);
    const VoltageCursors sameRow{.shown = true, .niveauV1 = 25, .niveauV2 = 25};
    Canvas canvas(kScreenPx, kScreenPx);
    dessineFond(canvas, state, sameRow);
    for (int x = 0; x < kScreenPx; ++x) {
        EXPECT_EQ(canvas.pixel(x, 151), kMemoryColour) << x;
    }
    state.traceMemoire.fill(0);
    dessineFond(canvas, state, sameRow);
    for (int x = 0; x < kScreenPx; ++x) {
        EXPECT_EQ(canvas.pixel(x, 151), x % 3 == 0 ? kCursorV2Colour : kBackground) << x;
    }
}

// Hidden, the cursors leave the screen exactly as the redraw without them draws it.
TEST(VoltageCursorLines, HiddenChangeNoPixel)
{
    ScopeState state = stateAt(3, 200);
    Canvas without(kScreenPx, kScreenPx);
    dessineFond(without, state);
    Canvas hidden(kScreenPx, kScreenPx);
    dessineFond(hidden, state, VoltageCursors{.shown = false, .niveauV1 = 10, .niveauV2 = 90});
    EXPECT_EQ(pixelsOf(hidden), pixelsOf(without));
}

// A cursor whose level lies off the screen at this scale draws nothing.
TEST(VoltageCursorLines, OffTheScreenDrawsNothing)
{
    ScopeState state = stateAt(1, 189);
    Canvas without(kScreenPx, kScreenPx);
    dessineFond(without, state);
    Canvas above(kScreenPx, kScreenPx);
    dessineFond(above, state, VoltageCursors{.shown = true, .niveauV1 = 128, .niveauV2 = 127});
    EXPECT_EQ(pixelsOf(above), pixelsOf(without));
}

} // namespace
} // namespace torvane
