// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sample_interval_calibration.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using State = SampleIntervalCalibration::State;

// A machine whose sample takes baseUs plus usPerStep for every countdown step, with the relative
// error of each measured frame in turn, over and over.
struct Machine {
    double baseUs;
    double usPerStep;
    std::vector<double> frameErrors{0.0};

    double usPerSample(std::int32_t spinValue, std::size_t frame) const
    {
        const double steps = std::max<double>(0, countdownLength(spinValue));
        const double error = frameErrors[frame % frameErrors.size()];
        return (baseUs + usPerStep * steps) * (1.0 + error);
    }
};

struct Outcome {
    State state;
    int frames;
    CalibrationFrame result;
    std::vector<std::int32_t> values; // the value of every frame sampled
};

Outcome calibrate(const Machine& machine, std::int32_t startValue = 0)
{
    SampleIntervalCalibration calibration(startValue);
    Outcome run{};
    // More frames than the calibration ever takes: a calibration that never ends shows here.
    for (std::size_t frame = 0; frame < 100 && calibration.state() == State::Measuring; ++frame) {
        const std::int32_t value = calibration.nextValue();
        run.values.push_back(value);
        calibration.addFrame({value, machine.usPerSample(value, frame)});
    }
    run.state = calibration.state();
    run.frames = calibration.framesMeasured();
    run.result = calibration.result();
    EXPECT_EQ(calibration.nextValue(), run.result.spinValue);
    return run;
}

struct CalibrationCase {
    const char* name;
    Machine machine;
    State state;
    int frames;
};

bool within1Percent(double us)
{
    return std::abs(us - kPresumedUsPerSample) <= 0.01 * kPresumedUsPerSample;
}

TEST(SampleIntervalCalibrationTest, EndsAsEachMachineAllows)
{
    const CalibrationCase cases[] = {
        // The simulated converter at 1 µs an access: 26 µs, and 0.4 ns a countdown step.
        {"reachable by counting longer", {26.0, 0.0004}, State::Calibrated, 3},
        {"already right at the start", {52.3, 0.0004}, State::Calibrated, 1},
        {"reachable only by counting less", {50.0, 0.005}, State::Calibrated, 3},
        {"right with no countdown", {53.0, 0.0005}, State::Calibrated, 2},
        // The simulated converter at 3 µs an access.
        {"too slow even with no countdown", {78.0, 0.0004}, State::TooSlow, 2},
        {"a try measured 3 % off, the next one right",
         {26.0, 0.0004, {0.0, 0.0, 0.03, 0.0, 0.0, 0.0, 0.0, 0.0}},
         State::Calibrated,
         5},
        {"every try measured 5 % off, alternately",
         {26.0, 0.0004, {0.05, -0.05}},
         State::Unsettled,
         SampleIntervalCalibration::kMaxFrames},
        {"a countdown that changes nothing",
         {30.0, 0.0},
         State::Unsettled,
         SampleIntervalCalibration::kMaxFrames},
        // Even the longest countdown that does not wrap is too short.
        {"too fast even at the slowest setting", {30.0, 1e-9}, State::Unsettled, 3},
    };
    for (const CalibrationCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome run = calibrate(c.machine);
        EXPECT_EQ(run.state, c.state);
        EXPECT_EQ(run.frames, c.frames);
        for (const std::int32_t value : run.values) {
            EXPECT_GE(value, kFastestSpinValue);
            EXPECT_LE(value, kSlowestSpinValue);
            EXPECT_GE(countdownLength(value), 0) << "the countdown of " << value << " wraps";
        }
        if (c.state == State::Calibrated) {
            EXPECT_TRUE(within1Percent(run.result.usPerSample)) << run.result.usPerSample;
            EXPECT_TRUE(within1Percent(c.machine.usPerSample(run.result.spinValue, 0)));
        }
        if (c.state == State::TooSlow) {
            EXPECT_EQ(run.result.spinValue, kFastestSpinValue);
        }
    }
}

TEST(SampleIntervalCalibrationTest, FindsTheValueOfTheLineAndStartsWhereAsked)
{
    const Machine machine{26.0, 0.0004};
    const Outcome run = calibrate(machine, 500);
    ASSERT_EQ(run.state, State::Calibrated);
    ASSERT_EQ(run.values.size(), 3U);
    EXPECT_EQ(run.values[0], 500);
    EXPECT_EQ(run.values[1], 500 + SampleIntervalCalibration::kProbeSteps);
    // (52.631579 - 26) / 0.0004 steps, less the 1000 of the countdown's base.
    EXPECT_EQ(run.values[2], 65579);
    EXPECT_EQ(run.result.spinValue, 65579);
}

TEST(SampleIntervalCalibrationTest, KeepsTheFrameThatCameClosestWhenItDoesNotSettle)
{
    const Outcome run = calibrate({30.0, 0.0});
    ASSERT_EQ(run.state, State::Unsettled);
    EXPECT_EQ(run.result.spinValue, 0);
    EXPECT_DOUBLE_EQ(run.result.usPerSample, 30.0);
}

TEST(SampleIntervalCalibrationTest, IgnoresFramesOnceEnded)
{
    SampleIntervalCalibration calibration(0);
    calibration.addFrame({0, 52.61});
    ASSERT_EQ(calibration.state(), State::Calibrated);
    calibration.addFrame({0, 80.0});
    EXPECT_EQ(calibration.state(), State::Calibrated);
    EXPECT_EQ(calibration.framesMeasured(), 1);
    EXPECT_DOUBLE_EQ(calibration.result().usPerSample, 52.61);
}

TEST(SampleIntervalCalibrationTest, ReportsTheOutcomeInOneLine)
{
    struct Case {
        std::vector<CalibrationFrame> frames;
        std::string report;
    };
    const Case cases[] = {
        {{{12340, 52.6149}}, "calibrated: SpinEdit 12340, 52.61 us per sample"},
        {{{0, 80.0}, {-1000, 79.996}},
         "calibration: the port is too slow for 52.63 us per sample even with no countdown: "
         "SpinEdit -1000, 80.00 us per sample"},
    };
    for (const Case& c : cases) {
        SampleIntervalCalibration calibration(c.frames.front().spinValue);
        for (const CalibrationFrame& frame : c.frames)
            calibration.addFrame(frame);
        EXPECT_EQ(calibration.report(), c.report);
    }
    SampleIntervalCalibration calibration(0);
    for (int frame = 0; frame < SampleIntervalCalibration::kMaxFrames; ++frame)
        calibration.addFrame({calibration.nextValue(), 30.0});
    EXPECT_EQ(calibration.report(), "calibration: no setting came within 1 % of 52.63 us per "
                                    "sample in 24 frames; kept the closest: SpinEdit 0, 30.00 us "
                                    "per sample");
}

} // namespace
} // namespace torvane
