// SPDX-License-Identifier: GPL-3.0-or-later
// A reference trace from a file of fewer samples than a frame: only its samples are drawn, and
// its trigger is searched among them.
#include "core/acquisition/time_base.h"
#include "core/acquisition/trigger.h"
#include "core/display/canvas.h"
#include "core/display/screen.h"
#include "core/display/trace_mapping.h"
#include "core/files/reference_trace.h"
#include "support/canvas_pixels.h"
#include "support/triangle_frame.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>

#include <gtest/gtest.h>

namespace torvane {
namespace {

// The first `held` samples of the triangle, as a reader leaves a file of that many.
FrameSamples firstSamples(std::size_t held)
{
    FrameSamples frame = testing::triangleFrame();
    std::fill(frame.begin() + static_cast<std::ptrdiff_t>(held), frame.end(), 0);
    return frame;
}

struct ShortCase {
    const char* name;
    std::size_t held;
    std::int32_t level;
    Front front;
    std::int32_t baseTemps;
    std::int32_t start;      // the sample the trace starts at
    std::int32_t points;     // of the memorised trace
    std::int32_t lastColumn; // the last column it draws in
    Regle regle = Regle::Franchissement;
};

// The triangle climbs from 20 by 4 a sample for 20 samples and falls back: 60 comes at sample 10
// rising and at sample 30 falling.
const ShortCase kCases[] = {
    {"NoTriggerAtLevel0FromTheFirstSample", 200, 0, Front::Descendant, 3, 0, 200, 199},
    {"ARisingTriggerAmongTheSamples", 200, 60, Front::Montant, 3, 10, 190, 189},
    {"AFallingTriggerAmongTheSamples", 200, 60, Front::Descendant, 3, 30, 170, 169},
    {"ALevelTheSamplesJumpOver", 200, 61, Front::Montant, 3, 11, 189, 188},
    {"ALevelTheSamplesNeverMeetExactly", 200, 61, Front::Montant, 3, 0, 200, 199,
     Regle::EgaliteStricte},
    {"TheSlowestTimeBase", 200, 0, Front::Descendant, 1, 0, 200, 49},
    {"TheFastestTimeBaseOffTheRightEdge", 200, 0, Front::Descendant, 6, 0, 200, 377},
    {"MoreSamplesThanTheTraceHasPoints", 2000, 0, Front::Descendant, 3, 0, 1601, 377},
    {"OneSampleOnePixel", 1, 0, Front::Descendant, 3, 0, 1, 0},
};

class ShortReference : public ::testing::TestWithParam<ShortCase> {};

TEST_P(ShortReference, DrawsOnlyItsSamplesFromItsTrigger)
{
    const ShortCase& c = GetParam();
    auto state = std::make_unique<ScopeState>();
    state->resetToDefaults();
    state->niveauSynchro = c.level;
    state->baseTemps = c.baseTemps;
    state->zoom = timeBase(c.baseTemps).zoom;
    const FrameSamples frame = firstSamples(c.held);
    memoriseTrame(*state, {.front = c.front, .regle = c.regle}, frame);
    EXPECT_EQ(state->pointsMemoire, c.points);

    Canvas canvas(kScreenPx, kScreenPx, kBackground);
    canvas.pen = Pen{kTraceColour, PenStyle::Solid, PenMode::Copy};
    dessineMemoire(canvas, *state);
    for (int x = 0; x < kScreenPx; ++x) {
        EXPECT_EQ((testing::pixelsInColumn(canvas, x, kMemoryColour) > 0), x <= c.lastColumn)
            << "column " << x;
    }
    // Its first and last points, in the rows of their samples.
    const TraceMapping mapping(*state);
    for (const std::int32_t point : {0, c.points - 1}) {
        const int x = mapping.x(point);
        const int y = mapping.row(frame[static_cast<std::size_t>(c.start + point)]);
        if (x < kScreenPx) {
            EXPECT_EQ(canvas.pixel(x, y), kMemoryColour) << "point " << point;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Files, ShortReference, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ShortCase>& c) {
                             return std::string(c.param.name);
                         });

} // namespace
} // namespace torvane
