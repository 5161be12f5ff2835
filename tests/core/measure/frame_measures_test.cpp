// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/acquisition/time_base.h"
#include "core/measure/frame_measures.h"
#include "core/scope_state.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>
#include <optional>
#include <random>
#include <string>

#include <gtest/gtest.h>

namespace torvane {
namespace {

constexpr double kPresumedUs = 2000.0 / 38.0;

using Frame2800 = std::array<std::int32_t, kSamplesPerFrame>;

Frame2800 frameOf(const std::function<double(int)>& level)
{
    Frame2800 frame{};
    for (int i = 0; i < kSamplesPerFrame; ++i) {
        frame[static_cast<std::size_t>(i)] =
            std::clamp(static_cast<std::int32_t>(std::lround(level(i))), 1, 128);
    }
    return frame;
}

double sineAt(int i, double periodSamples)
{
    return std::sin(2.0 * std::numbers::pi * i / periodSamples);
}

// A square of `period` samples that stands `high` samples at 100, then at 20.
double squareAt(int i, int period, int high)
{
    return i % period < high ? 100 : 20;
}

// A triangle of 100 samples from 10 up to 110 and back, 2 steps a sample.
double triangleAt(int i)
{
    const int phase = i % 100;
    return phase <= 50 ? 10 + 2 * phase : 210 - 2 * phase;
}

struct Expected {
    double vmaxV;
    double vminV;
    double vccV;
    double vmoyV;
    double veffV;
    std::optional<double> frequenceHz; // empty: the frame has no period
    double dutyPct;
    double levelTolerance;     // volts, for the mean and the RMS
    double frequencyTolerance; // relative
    double dutyTolerance;      // percentage points
};

struct Case {
    std::string name;
    Frame2800 frame;
    Expected expected;
};

std::vector<Case> cases()
{
    std::mt19937 noise(21);
    std::uniform_int_distribution<int> sixSteps(-6, 6);
    const auto clippedSineDuty = [](double middle, double offset, double amplitude) {
        // The share of a cycle the sine offset + amplitude × sin stands above the middle.
        return 50.0 - std::asin((middle - offset) / amplitude) / std::numbers::pi * 100.0;
    };
    return {
        // The simulated converter's default: 2.56 V ± 2 V at 250 Hz, 76 samples a period, 36.8
        // periods in the frame: the mean and the RMS of the whole ones are the sine's.
        {"sine",
         frameOf([](int i) { return 64 + 50 * sineAt(i, 76); }),
         {4.56, 0.56, 4.00, 2.56, std::sqrt(64.0 * 64 + 50.0 * 50 / 2) * 0.04, 250.0, 50.0, 0.002,
          1e-4, 0.2}},
        // 70 whole periods of 40 samples, 10 of them high: every crossing lies halfway between
        // two samples, so the answers are exact.
        {"square at 25 %",
         frameOf([](int i) { return squareAt(i, 40, 10); }),
         {4.00, 0.80, 3.20, 1.60, std::sqrt(2800.0) * 0.04, 1e6 / (40 * kPresumedUs), 25.0, 1e-9,
          1e-9, 1e-9}},
        // 28 whole periods: mean 60 steps, mean square 3600 + 834.
        {"triangle",
         frameOf(triangleAt),
         {4.40, 0.40, 4.00, 2.40, std::sqrt(4434.0) * 0.04, 1e6 / (100 * kPresumedUs), 50.0, 1e-9,
          1e-9, 1e-9}},
        {"DC level",
         frameOf([](int) { return 64; }),
         {2.56, 2.56, 0.0, 2.56, 2.56, std::nullopt, 0, 1e-9, 0, 0}},
        // The flicker of one step a converter shows on a DC input is no signal.
        {"DC with one step of flicker",
         frameOf([](int i) { return 64 + i % 2; }),
         {2.60, 2.56, 0.04, 2.58, std::sqrt((64.0 * 64 + 65 * 65) / 2) * 0.04, std::nullopt, 0,
          1e-9, 0, 0}},
        // Noise of ±6 steps over the sine crosses the middle several times at each edge: the
        // hysteresis keeps one crossing per edge. The noise's mean square is 182 / 13 = 14.
        {"sine with noise",
         frameOf([&](int i) { return 64 + 50 * sineAt(i, 76) + sixSteps(noise); }),
         {4.80, 0.32, 4.48, 2.56, std::sqrt(64.0 * 64 + 50.0 * 50 / 2 + 14) * 0.04, 250.0, 50.0,
          0.02, 2e-3, 1.5}},
        // Clipped at the full scale: the middle level is (128 + 50) / 2 = 89.
        {"sine clipped at 128",
         frameOf([](int i) { return 100 + 50 * sineAt(i, 76); }),
         {5.12, 2.00, 3.12, 3.821, 4.005, 250.0, clippedSineDuty(89, 100, 50), 0.01, 1e-4, 0.5}},
        // Clipped at the lowest value: the middle level is (1 + 78) / 2 = 39.5.
        {"sine clipped at 1",
         frameOf([](int i) { return 28 + 50 * sineAt(i, 76); }),
         {3.12, 0.04, 3.08, 1.312, 1.769, 250.0, clippedSineDuty(39.5, 28, 50), 0.01, 1e-4, 0.5}},
        {"a single edge",
         frameOf([](int i) { return i < 1000 ? 20 : 100; }),
         {4.00, 0.80, 3.20, (1000 * 20 + 1800 * 100) / 2800.0 * 0.04,
          std::sqrt((1000 * 400 + 1800 * 10000) / 2800.0) * 0.04, std::nullopt, 0, 1e-9, 0, 0}},
        // Two rising edges, at 100.5 and 2100.5, falling at 1100.5: one whole period, samples
        // 101 to 2100, over which the mean and the RMS are taken.
        {"two rising edges",
         frameOf([](int i) { return (i > 100 && i <= 1100) || i > 2100 ? 100 : 20; }),
         {4.00, 0.80, 3.20, 60 * 0.04, std::sqrt((10000 + 400) / 2.0) * 0.04,
          1e6 / (2000 * kPresumedUs), 50.0, 1e-9, 1e-9, 1e-9}},
    };
}

TEST(MesureTrameTest, FramesOfKnownAnswers)
{
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        const FrameMeasures m = mesureTrame(Frame(c.frame), kPresumedUs);
        const Expected& e = c.expected;
        EXPECT_NEAR(m.vmaxV, e.vmaxV, 1e-9);
        EXPECT_NEAR(m.vminV, e.vminV, 1e-9);
        EXPECT_NEAR(m.vccV, e.vccV, 1e-9);
        EXPECT_NEAR(m.vmoyV, e.vmoyV, e.levelTolerance);
        EXPECT_NEAR(m.veffV, e.veffV, e.levelTolerance);
        EXPECT_EQ(m.frequenceHz.has_value(), e.frequenceHz.has_value());
        EXPECT_EQ(m.periodeMs.has_value(), e.frequenceHz.has_value());
        EXPECT_EQ(m.rapportCycliquePct.has_value(), e.frequenceHz.has_value());
        if (!e.frequenceHz || !m.frequenceHz || !m.periodeMs || !m.rapportCycliquePct) {
            continue;
        }
        EXPECT_NEAR(*m.frequenceHz, *e.frequenceHz, *e.frequenceHz * e.frequencyTolerance);
        EXPECT_NEAR(*m.periodeMs * *m.frequenceHz, 1000.0, 1e-9);
        EXPECT_NEAR(*m.rapportCycliquePct, e.dutyPct, e.dutyTolerance);
    }
}

// The square's crossings lie halfway between samples whatever the levels: the interpolation, not
// the sample after the crossing, gives the instant, so a duty of 10 samples in 40 stays 25 %
// when each edge takes two samples instead of one.
TEST(MesureTrameTest, CrossingInstantsAreInterpolated)
{
    const Frame2800 frame = frameOf([](int i) {
        const int phase = i % 40;
        if (phase == 0 || phase == 10) {
            return 60.0; // each edge passes through the middle level on a sample
        }
        return phase < 10 ? 100.0 : 20.0;
    });
    const FrameMeasures m = mesureTrame(Frame(frame), kPresumedUs);
    ASSERT_TRUE(m.rapportCycliquePct.has_value());
    EXPECT_NEAR(*m.rapportCycliquePct, 25.0, 1e-9);
    EXPECT_NEAR(*m.periodeMs, 40 * kPresumedUs / 1000, 1e-9);
}

TEST(MesureTrameTest, TimesFollowTheFramesInterval)
{
    const Frame2800 frame = frameOf([](int i) { return squareAt(i, 40, 20); });
    for (const double us : {kPresumedUs, 50.0, 55.5}) {
        SCOPED_TRACE(us);
        const FrameMeasures m = mesureTrame(Frame(frame), us);
        ASSERT_TRUE(m.periodeMs.has_value());
        EXPECT_NEAR(*m.periodeMs, 40 * us / 1000, 1e-9);
        EXPECT_NEAR(*m.frequenceHz, 1e6 / (40 * us), 1e-6);
    }
}

// The value under a cursor is the sample the trace draws in its column, at every time base and
// from the sample the trigger chose.
TEST(TensionEnColonneTest, TheSampleDrawnInTheColumn)
{
    ScopeState state;
    state.resetToDefaults();
    for (int i = 0; i < kSamplesPerFrame; ++i) {
        state.echantillons[static_cast<std::size_t>(i)] = 1 + i % 128;
    }
    state.debutTrace = 300;
    struct Column {
        std::int32_t baseTemps;
        std::int32_t x;
        std::optional<std::int32_t> sample; // index into the frame
    };
    const Column columns[] = {
        {1, 0, 300},   {1, 10, 340},  {1, 377, 1808}, {2, 114, 528}, {3, 114, 414}, {3, 377, 677},
        {4, 114, 357}, {4, 115, 357}, {5, 7, 301},    {6, 377, 347}, {3, -1, {}},   {3, 378, {}},
    };
    for (const Column& c : columns) {
        SCOPED_TRACE(testing::Message() << "baseTemps " << c.baseTemps << ", column " << c.x);
        const TimeBase& base = timeBase(c.baseTemps);
        state.baseTemps = base.baseTemps;
        state.zoom = base.zoom;
        const std::optional<double> volts = tensionEnColonne(state, c.x);
        ASSERT_EQ(volts.has_value(), c.sample.has_value());
        if (c.sample) {
            EXPECT_NEAR(*volts, (1 + *c.sample % 128) * 0.04, 1e-12);
        }
    }
}

// Past the frame's last sample the trace draws the buffer's zeros: no value is read there.
TEST(TensionEnColonneTest, NoValueBeyondTheFrame)
{
    ScopeState state;
    state.resetToDefaults();
    state.echantillons.fill(64);
    state.debutTrace = 1400;
    const TimeBase& slowest = timeBase(kSlowestTimeBase);
    state.baseTemps = slowest.baseTemps;
    state.zoom = slowest.zoom;
    // Column x shows sample 1400 + 4x: 2796 at column 349, 2800 at 350.
    EXPECT_TRUE(tensionEnColonne(state, 349).has_value());
    EXPECT_FALSE(tensionEnColonne(state, 350).has_value());
}

} // namespace
} // namespace torvane
