// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/acquisition/roll_recorder.h"
#include "core/acquisition/roll_time_base.h"
#include "core/frame_units.h"
#include "core/measure/roll_measures.h"
#include "core/scope_state.h"
#include "core/time_units.h"

#include <cmath>
#include <cstdint>
#include <numbers>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

namespace torvane {
namespace {

constexpr std::int32_t kSamplesAColumn = 10;

// 2.56 V ± 2 V, as the simulated converter's default input, at this frequency, at time t.
std::int32_t sineAt(double frequencyHz, std::int64_t tNs)
{
    const double seconds = static_cast<double>(tNs) / kNsPerS;
    return static_cast<std::int32_t>(
        std::lround(64.0 + 50.0 * std::sin(2.0 * std::numbers::pi * frequencyHz * seconds)));
}

// Columns from..to−1 of the roll, each given kSamplesAColumn samples of the sine spread over its
// time.
void feedSine(Defilement& roll, double frequencyHz, std::int64_t from, std::int64_t to)
{
    for (std::int64_t k = from; k < to; ++k) {
        const std::int64_t start = roll.debutColonneNs(k);
        const std::int64_t length = roll.debutColonneNs(k + 1) - start;
        for (std::int32_t n = 0; n < kSamplesAColumn; ++n) {
            const std::int64_t t = start + length * n / kSamplesAColumn;
            roll.ajoute(t, sineAt(frequencyHz, t - roll.t0Ns()));
        }
    }
}

// A slow sine over more than the screen gives its frequency from the columns' time, at the
// fastest, a middle and the slowest time base, and its levels from the columns' means; the
// columns the time has reached at the right edge before any sample change nothing.
TEST(RollMeasuresTest, ASlowSineGivesItsFrequencyFromTheColumnsTime)
{
    struct Case {
        std::int32_t msDiv;
        double frequencyHz; // 4 to 10 periods on the screen
        std::int64_t emptyAtTheEdge;
    };
    for (const Case c : {Case{20, 50.0, 0}, Case{1000, 0.5, 0}, Case{10000, 0.04, 0},
                         Case{20, 50.0, 2}, Case{1000, 0.5, 5}}) {
        SCOPED_TRACE(::testing::Message() << c.msDiv << " ms a division, " << c.emptyAtTheEdge
                                          << " empty columns at the edge");
        Defilement roll;
        roll.demarre(3'000'000'000, c.msDiv);
        feedSine(roll, c.frequencyHz, 0, 500);
        roll.avanceJusqua(roll.debutColonneNs(499 + c.emptyAtTheEdge));
        const std::optional<FrameMeasures> measures = mesureDefilement(roll);
        ASSERT_TRUE(measures);
        ASSERT_TRUE(measures->frequenceHz);
        EXPECT_NEAR(*measures->frequenceHz, c.frequencyHz, c.frequencyHz * 0.002);
        EXPECT_NEAR(*measures->periodeMs, kMsPerS / c.frequencyHz, kMsPerS / c.frequencyHz * 0.002);
        EXPECT_NEAR(*measures->rapportCycliquePct, 50.0, 1.0);
        EXPECT_NEAR(measures->vmaxV, 4.56, 0.05);
        EXPECT_NEAR(measures->vminV, 0.56, 0.05);
        EXPECT_NEAR(measures->vmoyV, 2.56, 0.02);
    }
}

// The columns since a hold-up are a column's time apart, and so are those before it, but not the
// two on either side of the empty columns between: measured from the columns since, the
// frequency is the sine's all the same.
TEST(RollMeasuresTest, EmptyColumnsOfAHoldUpDoNotShortenThePeriod)
{
    for (const std::int64_t emptyColumns : {1, 20, 150}) {
        SCOPED_TRACE(emptyColumns);
        Defilement roll;
        roll.demarre(0, 1000);
        feedSine(roll, 0.5, 0, 300);
        feedSine(roll, 0.5, 300 + emptyColumns, 500 + emptyColumns);
        const std::optional<FrameMeasures> measures = mesureDefilement(roll);
        ASSERT_TRUE(measures && measures->frequenceHz);
        EXPECT_NEAR(*measures->frequenceHz, 0.5, 0.5 * 0.002);
    }
}

TEST(RollMeasuresTest, TheVoltageUnderAColumnIsTheMeanOfItsSamples)
{
    Defilement roll;
    roll.demarre(0, 100);
    const auto column = [&roll](std::int64_t k, const std::vector<std::int32_t>& values) {
        for (std::size_t i = 0; i < values.size(); ++i) {
            roll.ajoute(roll.debutColonneNs(k) + static_cast<std::int64_t>(i), values[i]);
        }
    };
    column(0, {10, 20, 33});
    column(1, {1, 2});
    column(3, {128});
    roll.avanceJusqua(roll.debutColonneNs(4));
    struct Case {
        std::int32_t x;
        std::optional<double> volts;
    };
    const Case cases[] = {
        {kScreenPx - 5, 0.84},         // 10, 20 and 33: 21 steps
        {kScreenPx - 4, 0.06},         // 1 and 2: 1.5 steps, not rounded
        {kScreenPx - 3, std::nullopt}, // no sample
        {kScreenPx - 2, 5.12},         // 128 alone
        {kScreenPx - 1, std::nullopt}, // reached by the time, no sample yet
        {0, std::nullopt},             // left of the roll's start
        {-1, std::nullopt},            // off the screen
        {kScreenPx, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        const std::optional<double> volts = tensionEnColonneDefilement(roll, c.x);
        ASSERT_EQ(volts.has_value(), c.volts.has_value());
        if (c.volts) {
            EXPECT_NEAR(*volts, *c.volts, 1e-9);
        }
    }
}

// Nothing to measure on a screen without a sample: a roll just started, or one whose samples have
// all gone off the screen while it was held up.
TEST(RollMeasuresTest, AnEmptyScreenGivesNoMeasurements)
{
    Defilement roll;
    roll.demarre(0, 20);
    EXPECT_FALSE(mesureDefilement(roll));
    feedSine(roll, 50.0, 0, 10);
    EXPECT_TRUE(mesureDefilement(roll));
    roll.avanceJusqua(roll.debutColonneNs(10 + kScreenPx));
    EXPECT_FALSE(mesureDefilement(roll));
}

} // namespace
} // namespace torvane
