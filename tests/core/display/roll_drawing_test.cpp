// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/acquisition/roll_recorder.h"
#include "core/display/canvas.h"
#include "core/display/fourier_plot.h"
#include "core/display/roll_drawing.h"
#include "core/display/screen.h"
#include "core/display/voltage_cursors.h"
#include "core/scope_state.h"
#include "support/canvas_pixels.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <random>
#include <vector>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::notXor;
using testing::pixelsOf;

// Columns clear of the graticule's lines, its ticks and the time cursors' default columns.
constexpr std::int32_t kClearX = 100;

using Columns = std::map<std::int32_t, std::vector<std::int32_t>>;

// A roll whose screen column x holds columns[x], in that order, the roll's newest column at the
// right edge.
Defilement rollShowing(const Columns& columns)
{
    Defilement roll;
    roll.demarre(0, 20);
    for (const auto& [x, values] : columns) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            roll.ajoute(roll.debutColonneNs(x) + static_cast<std::int64_t>(i), values[i]);
        }
    }
    roll.avanceJusqua(roll.debutColonneNs(kScreenPx - 1));
    return roll;
}

// The row the trace draws a sample on: positionZero − ((s × 196) div 128) div calibre.
std::int32_t rowOf(std::int32_t sample, const ScopeState& state)
{
    return state.positionZero - sample * 196 / 128 / state.calibre;
}

ScopeState stateAt(std::int32_t calibre, std::int32_t positionZero)
{
    ScopeState state;
    state.resetToDefaults();
    state.calibre = calibre;
    state.positionZero = positionZero;
    return state;
}

// What dessineDefilement paints, worked out pixel by pixel: what dessineSousMemoire paints, then
// in each screen column holding samples every row from its highest to its lowest sample and to
// the last sample of the screen column left of it, where that one holds any, inverted by the
// live trace's not-XOR pen.
Canvas expectedPicture(const Defilement& roll, const ScopeState& state, const LignesTension& lignes)
{
    Canvas canvas(kScreenPx, kScreenPx);
    dessineSousMemoire(canvas, state, lignes);
    for (std::int32_t x = 0; x < kScreenPx; ++x) {
        const ColonneDefilement& c = roll.colonneEcran(x);
        if (c.vide()) {
            continue;
        }
        std::int32_t lowest = c.plusBas;
        std::int32_t highest = c.plusHaut;
        if (x > 0 && !roll.colonneEcran(x - 1).vide()) {
            lowest = std::min(lowest, roll.colonneEcran(x - 1).dernier);
            highest = std::max(highest, roll.colonneEcran(x - 1).dernier);
        }
        for (std::int32_t y = std::max(0, rowOf(highest, state));
             y <= std::min(kScreenPx - 1, rowOf(lowest, state)); ++y) {
            canvas.setPixel(x, y, notXor(kTraceColour, canvas.pixel(x, y)));
        }
    }
    return canvas;
}

// The screen as the rolling display draws it, over a canvas that held something else before.
Canvas drawn(const Defilement& roll, const ScopeState& state, const LignesTension& lignes = {})
{
    Canvas canvas(kScreenPx, kScreenPx, kRed);
    dessineDefilement(canvas, roll, state, lignes);
    return canvas;
}

// The rows of column x that differ between two pictures, as [first, last], or nothing.
std::vector<std::int32_t> changedRows(const Canvas& picture, const Canvas& beneath, std::int32_t x)
{
    std::vector<std::int32_t> rows;
    for (std::int32_t y = 0; y < kScreenPx; ++y) {
        if (picture.pixel(x, y) != beneath.pixel(x, y)) {
            rows.push_back(y);
        }
    }
    if (rows.empty()) {
        return {};
    }
    return {rows.front(), rows.back()};
}

Canvas backgroundOf(const ScopeState& state)
{
    Canvas canvas(kScreenPx, kScreenPx);
    dessineSousMemoire(canvas, state, {});
    return canvas;
}

// A column's samples draw one unbroken vertical line from the row of the highest to the row of
// the lowest, both ends included, at the scale and the position of the trace, and clipped to the
// screen; the background under it turns to the live trace's not-XOR colour.
TEST(RollDrawingTest, AColumnIsALineFromItsHighestToItsLowestSample)
{
    struct Case {
        const char* what;
        std::vector<std::int32_t> values;
        std::int32_t calibre;
        std::int32_t positionZero;
        std::vector<std::int32_t> rows; // first and last, none for nothing drawn
    };
    const Case cases[] = {
        {"two samples, 1 V a division, the middle position", {64, 32}, 1, 189, {91, 140}},
        {"the lowest first, then the highest", {32, 50, 64, 40}, 1, 189, {91, 140}},
        {"one sample: one pixel", {64}, 1, 189, {91, 91}},
        {"2 V a division", {64, 32}, 2, 189, {140, 165}},
        {"5 V a division, the lowest position", {100, 5}, 5, 283, {253, 282}},
        {"the highest position", {10, 20}, 1, 95, {65, 80}},
        {"reaching above the screen: clipped", {1, 128}, 1, 189, {0, 188}},
        {"wholly above the screen", {128, 120}, 1, 95, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ScopeState state = stateAt(c.calibre, c.positionZero);
        const Defilement roll = rollShowing({{kClearX, c.values}});
        const Canvas picture = drawn(roll, state);
        const Canvas beneath = backgroundOf(state);
        EXPECT_EQ(changedRows(picture, beneath, kClearX), c.rows);
        for (std::int32_t y = 0; y < kScreenPx; ++y) {
            const bool drawnHere = !c.rows.empty() && y >= c.rows[0] && y <= c.rows[1];
            const Rgb under = beneath.pixel(kClearX, y);
            ASSERT_EQ(picture.pixel(kClearX, y), drawnHere ? notXor(kTraceColour, under) : under)
                << "row " << y;
            if (drawnHere && under == kBackground) {
                ASSERT_EQ(picture.pixel(kClearX, y), kTraceOverBackground) << "row " << y;
            }
        }
        EXPECT_EQ(pixelsOf(picture), pixelsOf(expectedPicture(roll, state, {})));
    }
}

// Each column reaches back to the last sample of the column left of it, so that the trace runs
// on unbroken; where that column is empty, nothing is reached back to.
TEST(RollDrawingTest, AColumnJoinsTheLastSampleOfTheColumnBefore)
{
    struct Case {
        const char* what;
        std::vector<std::int32_t> before; // the samples of column kClearX − 1
        std::vector<std::int32_t> column;
        std::vector<std::int32_t> rows; // of column kClearX, at 1 V a division, centred
    };
    const Case cases[] = {
        {"down to the last, not the lowest, of the column before", {20, 120, 60}, {50}, {98, 113}},
        {"up to the last of the column before", {100}, {40, 45}, {36, 128}},
        {"the last of the column before within the column's own", {70}, {60, 80}, {67, 98}},
        {"the column before empty", {}, {40}, {128, 128}},
    };
    const ScopeState state = stateAt(1, 189);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Columns columns{{kClearX, c.column}};
        if (!c.before.empty()) {
            columns[kClearX - 1] = c.before;
        }
        const Defilement roll = rollShowing(columns);
        const Canvas picture = drawn(roll, state);
        EXPECT_EQ(changedRows(picture, backgroundOf(state), kClearX), c.rows);
        EXPECT_EQ(pixelsOf(picture), pixelsOf(expectedPicture(roll, state, {})));
    }
}

// Empty columns draw nothing, and a column after an empty one reaches back to nothing: an empty
// roll shows the background alone.
TEST(RollDrawingTest, EmptyColumnsDrawNothing)
{
    const ScopeState state = stateAt(1, 189);
    const Canvas beneath = backgroundOf(state);
    EXPECT_EQ(pixelsOf(drawn(rollShowing({}), state)), pixelsOf(beneath));

    const Defilement roll =
        rollShowing({{10, {64}}, {11, {70}}, {13, {30}}, {200, {100, 90}}, {kScreenPx - 1, {5}}});
    const Canvas picture = drawn(roll, state);
    for (std::int32_t x = 0; x < kScreenPx; ++x) {
        if (roll.colonneEcran(x).vide()) {
            ASSERT_TRUE(changedRows(picture, beneath, x).empty()) << "column " << x;
        }
    }
    EXPECT_EQ(changedRows(picture, beneath, 13), (std::vector<std::int32_t>{144, 144}));
    EXPECT_EQ(pixelsOf(picture), pixelsOf(expectedPicture(roll, state, {})));
}

// Rolls of random columns, some empty, at several scales and positions, the voltage cursors shown
// or not, against the picture worked out pixel by pixel; the pen is left as a full redraw leaves
// it.
TEST(RollDrawingTest, DrawsEveryColumnAsWorkedOutPixelByPixel)
{
    std::mt19937 random(20270103);
    std::uniform_int_distribution<std::int32_t> value(1, 128);
    std::uniform_int_distribution<std::int32_t> count(0, 12);
    std::bernoulli_distribution empty(0.1);
    struct Setting {
        std::int32_t calibre;
        std::int32_t positionZero;
        bool cursors;
    };
    for (const Setting s : {Setting{1, 189, false}, Setting{1, 283, true}, Setting{2, 95, false},
                            Setting{10, 250, true}}) {
        SCOPED_TRACE(::testing::Message()
                     << s.calibre << " V a division, position " << s.positionZero);
        Columns columns;
        for (std::int32_t x = 0; x < kScreenPx; ++x) {
            if (!empty(random)) {
                for (std::int32_t n = count(random) + 1; n > 0; --n) {
                    columns[x].push_back(value(random));
                }
            }
        }
        const Defilement roll = rollShowing(columns);
        const ScopeState state = stateAt(s.calibre, s.positionZero);
        const LignesTension lignes = lignesDesCurseurs(VoltageCursors{.shown = s.cursors}, state);
        const Canvas picture = drawn(roll, state, lignes);
        EXPECT_EQ(pixelsOf(picture), pixelsOf(expectedPicture(roll, state, lignes)));
        EXPECT_EQ(picture.pen.color, kTraceColour);
        EXPECT_EQ(picture.pen.style, PenStyle::Solid);
        EXPECT_EQ(picture.pen.mode, PenMode::Copy);
    }
}

} // namespace
} // namespace torvane
