// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/acquisition/time_base.h"
#include "core/display/canvas.h"
#include "core/display/screen.h"
#include "core/display/sweep.h"
#include "core/display/trace_mapping.h"
#include "core/scope_state.h"

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace torvane {
namespace {

constexpr Rgb kWhite = rgb(255, 255, 255);
constexpr std::int32_t kLastPoint = kTracePoints - 1;
constexpr std::int32_t kAboveTheScreen = -10;

using SampleShape = std::function<std::int32_t(std::int32_t index)>;

void fillFrame(ScopeState& state, const SampleShape& shape)
{
    for (std::int32_t i = 0; i < kSamplesPerFrame; ++i) {
        state.echantillons[i] = shape(i);
    }
}

SampleShape flat(std::int32_t sample)
{
    return [sample](std::int32_t) { return sample; };
}

// A seeded jumble of samples over the converter's range.
SampleShape noise(unsigned seed)
{
    auto samples = std::make_shared<std::array<std::int32_t, kSamplesPerFrame>>();
    std::mt19937 generator(seed);
    std::uniform_int_distribution<std::int32_t> range(1, 128);
    for (std::int32_t& sample : *samples) {
        sample = range(generator);
    }
    return [samples](std::int32_t i) { return (*samples)[static_cast<std::size_t>(i)]; };
}

std::optional<Point> firstDifference(const Canvas& a, const Canvas& b)
{
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            if (a.pixel(x, y) != b.pixel(x, y)) {
                return Point{x, y};
            }
        }
    }
    return std::nullopt;
}

std::string describe(std::optional<Point> p)
{
    return p ? "differs at " + std::to_string(p->x) + ", " + std::to_string(p->y) : "same";
}

// A screen just redrawn, as after the window's creation, a click or a time-base change.
struct Screen {
    Screen()
    {
        state.resetToDefaults();
        dessineFond(canvas, state);
    }

    // Makes the next first pass retrace a polyline that lies wholly above the screen, so that the
    // sweep draws only its second pass onto the picture.
    void forgetPreviousTrace()
    {
        for (std::int32_t i = 0; i <= kLastPoint; ++i) {
            state.trace[i] = kAboveTheScreen;
        }
    }

    void sweep(const SampleShape& shape)
    {
        fillFrame(state, shape);
        dessineTrace(canvas, state);
    }

    ScopeState state;
    Canvas canvas{kScreenPx, kScreenPx};
};

TEST(SweepTest, FirstSweepAfterARedrawPaintsThePreviousTraceOpaquely)
{
    Screen screen;
    screen.sweep(flat(64)); // the new trace lies on row 91
    // The previous trace, all zeros, along the top row over the memorised trace.
    for (int x = 0; x < kScreenPx; ++x) {
        EXPECT_EQ(screen.canvas.pixel(x, 0), kTraceColour) << x;
    }
    EXPECT_EQ(screen.canvas.pixel(1, 91), rgb(252, 251, 253));
    EXPECT_EQ(screen.canvas.pen.color, kTraceColour);
    EXPECT_EQ(screen.canvas.pen.style, PenStyle::Solid);
    EXPECT_EQ(screen.canvas.pen.mode, PenMode::NotXor);
}

TEST(SweepTest, SecondPassInvertsEveryKindOfPixel)
{
    struct Kind {
        const char* name;
        Rgb beneath;
        Rgb shown;
    };
    const Kind kinds[] = {
        {"background", kBackground, rgb(252, 251, 253)},
        {"graticule", kGraticule, rgb(252, 219, 228)},
        {"tick", kBlack, rgb(255, 93, 90)},
        {"T1 line", kRed, rgb(0, 93, 90)},
        {"T2 line", kYellow, rgb(0, 162, 90)},
        {"memorised trace", kMemoryColour, rgb(245, 75, 85)},
    };
    bool seen[std::size(kinds)] = {};
    // Flat traces along rows that cross all of them: the memorised trace lies on row 100.
    for (const std::int32_t row : {38, 100, 189}) {
        SCOPED_TRACE(testing::Message() << "row " << row);
        Screen screen;
        for (std::int32_t i = 0; i <= kLastPoint; ++i) {
            screen.state.traceMemoire[i] = 100;
        }
        dessineFond(screen.canvas, screen.state);
        const Canvas before = screen.canvas;
        screen.forgetPreviousTrace();
        screen.state.positionZero = row;
        screen.sweep(flat(0));
        for (int x = 0; x < kScreenPx; ++x) {
            SCOPED_TRACE(x);
            bool known = false;
            for (std::size_t k = 0; k < std::size(kinds); ++k) {
                if (before.pixel(x, row) == kinds[k].beneath) {
                    EXPECT_EQ(screen.canvas.pixel(x, row), kinds[k].shown) << kinds[k].name;
                    seen[k] = known = true;
                }
            }
            EXPECT_TRUE(known);
        }
    }
    for (std::size_t k = 0; k < std::size(kinds); ++k) {
        EXPECT_TRUE(seen[k]) << kinds[k].name;
    }
}

TEST(SweepTest, SecondPassOverALinePaintedInCopyModeShowsWhite)
{
    Screen screen;
    screen.state.positionZero = 0; // the new trace retraces the previous one, all zeros
    screen.sweep(flat(0));
    for (int x = 0; x < kScreenPx; ++x) {
        EXPECT_EQ(screen.canvas.pixel(x, 0), kWhite) << x;
    }
}

// Whatever sweeps came between, a trace erases exactly: the picture is the one a single sweep
// of the last trace gives after the redraw.
TEST(SweepTest, NextSweepErasesTheTraceExactly)
{
    struct Case {
        const char* name;
        std::int32_t baseTemps;
        std::int32_t zoom;
        SampleShape first;
        SampleShape last;
    };
    const auto sawtooth = [](std::int32_t i) { return i % 128 + 1; };
    // Four points a column at time base 1, going up and down within it.
    const auto zigzag = [](std::int32_t i) { return i % 2 == 0 ? 10 + i % 7 : 120 - i % 5; };
    const Case cases[] = {
        {"default time base", 3, 1, sawtooth, noise(1)},
        {"folding at time base 1", 1, 4, zigzag, noise(2)},
        {"noise at time base 1", 1, 4, noise(3), noise(4)},
        {"folding at time base 2", 2, 2, noise(5), zigzag},
        {"fastest time base", 6, 8, zigzag, sawtooth},
        {"flat over the ticks", 3, 1, flat(0), flat(128)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Screen reference;
        reference.state.baseTemps = c.baseTemps;
        reference.state.zoom = c.zoom;
        reference.sweep(c.last);

        Screen screen;
        screen.state.baseTemps = c.baseTemps;
        screen.state.zoom = c.zoom;
        screen.sweep(c.last);
        screen.sweep(c.first);
        screen.sweep(c.first); // the same rows twice
        screen.sweep(c.last);
        EXPECT_EQ(describe(firstDifference(screen.canvas, reference.canvas)), "same");
    }
}

TEST(SweepTest, ChangeOfScaleOrPositionBetweenSweepsLeavesNoRemnant)
{
    struct Case {
        std::int32_t calibre;
        std::int32_t positionZero;
    };
    for (const Case& c : {Case{3, 250}, Case{10, 95}, Case{1, 283}, Case{2, 189}}) {
        SCOPED_TRACE(testing::Message()
                     << "calibre " << c.calibre << ", positionZero " << c.positionZero);
        Screen reference;
        reference.state.calibre = c.calibre;
        reference.state.positionZero = c.positionZero;
        reference.sweep(noise(7));

        Screen screen;
        screen.sweep(noise(7));
        screen.state.calibre = c.calibre;
        screen.state.positionZero = c.positionZero;
        screen.sweep(noise(7));
        EXPECT_EQ(describe(firstDifference(screen.canvas, reference.canvas)), "same");
    }
}

TEST(SweepTest, EachPassHas1601PointsFromDebutTraceOn)
{
    Screen screen;
    screen.state.trace.fill(-1);
    screen.state.debutTrace = 1400;
    screen.state.echantillons.fill(128); // entries past the frame too, to tell them apart
    screen.state.echantillons[1400] = 64;
    dessineTrace(screen.canvas, screen.state);
    EXPECT_EQ(screen.state.trace[0], 91);
    EXPECT_EQ(screen.state.trace[1], -7);
    EXPECT_EQ(screen.state.trace[1450], -7);  // sample 2850, the buffer's last entry
    EXPECT_EQ(screen.state.trace[1451], 189); // past the buffer, read as 0
    EXPECT_EQ(screen.state.trace[kLastPoint], 189);
    EXPECT_EQ(screen.state.trace[kLastPoint + 1], -1);
    EXPECT_EQ(screen.state.trace[2800], -1);
}

TEST(SweepTest, SegmentThatLeavesTheScreenIsDrawnToTheRightEdge)
{
    const std::int32_t lastColumn[] = {400, 800, 1600, 3200, 6400, 12800}; // of point 1600
    for (const TimeBase& row : kTimeBases) {
        SCOPED_TRACE(row.baseTemps);
        Screen screen;
        screen.state.baseTemps = row.baseTemps;
        screen.state.zoom = row.zoom;
        screen.forgetPreviousTrace();
        screen.sweep(flat(64)); // row 91
        EXPECT_EQ(screen.canvas.pixel(kScreenPx - 1, 91), rgb(252, 251, 253));
        // The current position is left at the end of the whole polyline.
        EXPECT_EQ(screen.canvas.penPos(),
                  (Point{lastColumn[row.baseTemps - kSlowestTimeBase], 91}));
    }
}

TEST(SweepTest, TraceMemoireIsFilledOnlyWhilePaused)
{
    for (const bool paused : {false, true}) {
        SCOPED_TRACE(paused ? "paused" : "running");
        Screen screen;
        screen.state.traceMemoire.fill(-1);
        screen.state.pause = paused;
        screen.sweep(noise(9));
        for (std::int32_t i = 0; i <= kLastPoint; ++i) {
            ASSERT_EQ(screen.state.traceMemoire[i], paused ? screen.state.trace[i] : -1) << i;
        }
        for (std::size_t i = kTracePoints; i < screen.state.traceMemoire.size(); ++i) {
            ASSERT_EQ(screen.state.traceMemoire[i], -1) << i;
        }
    }
}

TEST(SweepTest, TraceAboveTheTopEdgeIsClipped)
{
    Screen screen;
    const Canvas before = screen.canvas;
    screen.forgetPreviousTrace();
    screen.sweep(flat(128)); // row -7 at calibre 1 and position 189
    EXPECT_EQ(screen.state.trace[0], -7);
    EXPECT_EQ(describe(firstDifference(screen.canvas, before)), "same");

    // A line that reaches down into the screen from above it is drawn from the top row on: point
    // 9 at (9, -7), point 10 at (10, 91).
    screen.sweep(
        [&screen](std::int32_t index) { return index - screen.state.debutTrace <= 9 ? 128 : 64; });
    EXPECT_EQ(screen.canvas.pixel(9, 0), rgb(245, 75, 85));
    EXPECT_EQ(screen.canvas.pixel(8, 0), kMemoryColour);
    EXPECT_EQ(screen.canvas.pixel(10, 91), rgb(252, 251, 253));
}

// Mém pressed during a pause draws the kept trace over the frozen one in not-XOR mode; once
// sampling resumes and the live trace moves on, the kept trace shows over the plain background.
TEST(SweepTest, MemorisedTraceDrawnAfterASweep)
{
    Screen screen;
    const Canvas redrawn = screen.canvas;
    screen.forgetPreviousTrace();
    screen.state.pause = true;
    screen.sweep(flat(64)); // row 91
    dessineMemoire(screen.canvas, screen.state);
    int background = 0;
    for (int x = 0; x < kScreenPx; ++x) {
        if (redrawn.pixel(x, 91) == kBackground) {
            EXPECT_EQ(screen.canvas.pixel(x, 91), rgb(9, 18, 13)) << x;
            ++background;
        }
    }
    EXPECT_GT(background, 300);

    screen.state.pause = false;
    screen.sweep(flat(32)); // row 140
    for (int x = 0; x < kScreenPx; ++x) {
        if (redrawn.pixel(x, 91) == kBackground) {
            EXPECT_EQ(screen.canvas.pixel(x, 91), rgb(246, 79, 87)) << x;
        }
    }
}

// The two passes as the display loop describes them, point by point over all the points: each
// stroke of the first pass reads its row, which is then replaced and, while paused, copied.
void sweepPointByPoint(Canvas& canvas, ScopeState& state)
{
    const TraceMapping mapping(state);
    canvas.MoveTo(0, state.trace[0]);
    for (std::int32_t i = 0; i <= kLastPoint; ++i) {
        canvas.LineTo(mapping.x(i), state.trace[i]);
        state.trace[i] = mapping.y(i);
        if (state.pause) {
            state.traceMemoire[i] = state.trace[i];
        }
    }
    canvas.pen = Pen{kTraceColour, PenStyle::Solid, PenMode::NotXor};
    canvas.MoveTo(0, state.trace[0]);
    for (std::int32_t i = 0; i <= kLastPoint; ++i) {
        canvas.LineTo(mapping.x(i), state.trace[i]);
    }
}

TEST(SweepTest, DrawsAndStoresWhatThePointByPointPassesDo)
{
    std::mt19937 random(378);
    const auto uniform = [&random](std::int32_t low, std::int32_t high) {
        return std::uniform_int_distribution<std::int32_t>(low, high)(random);
    };
    // The first pass draws with whatever pen the canvas holds: the trace pen after a sweep or a
    // redraw, or any other.
    const Pen firstPens[] = {{kTraceColour, PenStyle::Solid, PenMode::NotXor},
                             {kTraceColour, PenStyle::Solid, PenMode::Copy},
                             {kRed, PenStyle::Dash, PenMode::NotXor},
                             {kYellow, PenStyle::Dot, PenMode::Copy}};
    for (int trial = 0; trial < 48; ++trial) {
        SCOPED_TRACE(trial);
        Screen screen;
        ScopeState& state = screen.state;
        const TimeBase& base = kTimeBases[static_cast<std::size_t>(trial) % kTimeBases.size()];
        state.baseTemps = base.baseTemps;
        state.zoom = base.zoom;
        state.calibre = uniform(1, 10);
        state.positionZero = uniform(0, 3) == 0 ? uniform(-100, 500) : uniform(95, 283);
        state.debutTrace = uniform(0, 3) == 0 ? uniform(1390, 1600) : uniform(1, 1400);
        state.pause = uniform(0, 1) == 1;
        fillFrame(state, noise(static_cast<unsigned>(trial)));
        for (std::int32_t i = 0; i <= kLastPoint; ++i) {
            state.trace[i] = uniform(0, 7) == 0 ? uniform(-500, 900) : uniform(0, kScreenPx - 1);
            state.traceMemoire[i] = -1;
        }
        screen.canvas.pen = firstPens[static_cast<std::size_t>(trial / 6) % std::size(firstPens)];
        screen.canvas.brush.color = kLime;

        Screen reference = screen;
        sweepPointByPoint(reference.canvas, reference.state);
        dessineTrace(screen.canvas, state);
        EXPECT_EQ(describe(firstDifference(screen.canvas, reference.canvas)), "same");
        EXPECT_EQ(state.trace, reference.state.trace);
        EXPECT_EQ(state.traceMemoire, reference.state.traceMemoire);
        EXPECT_EQ(screen.canvas.penPos(), reference.canvas.penPos());
    }
}

} // namespace
} // namespace torvane
