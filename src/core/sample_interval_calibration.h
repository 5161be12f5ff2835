// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/acquisition.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace torvane {

// The interval the time base presumes between two samples: 2/38 ms.
inline constexpr double kPresumedUsPerSample = 2000.0 / 38.0;
// How far a calibrated interval may lie from it, as a fraction of it.
inline constexpr double kCalibrationTolerance = 0.01;
// SpinEdit1's fastest setting: no countdown at all, and the nearest such value to 0. Lower values
// give none either, and so do values high enough for the sum with kCountdownBaseSteps to wrap.
inline constexpr std::int32_t kFastestSpinValue = -kCountdownBaseSteps;
// The longest countdown whose length does not wrap.
inline constexpr std::int32_t kSlowestSpinValue =
    std::numeric_limits<std::int32_t>::max() - kCountdownBaseSteps;

// One frame as the calibration sees it: the spin edit's value it was sampled with and its mean
// time per sample.
struct CalibrationFrame {
    std::int32_t spinValue;
    double usPerSample;
};

// Finds the value of SpinEdit1 that makes a sample last kPresumedUsPerSample, from the measured
// times of the first frames. The time per sample grows linearly with the countdown length, so two
// frames at different values fix the line, the value it gives is tried, and the line is fixed
// again through the newest frame and the one farthest from it while the try is off by more than
// kCalibrationTolerance. It gives up, keeping the frame that came closest, after kMaxFrames frames
// or when the next value would be the same again; where even no countdown is too slow, it ends at
// kFastestSpinValue.
class SampleIntervalCalibration {
public:
    enum class State {
        Measuring,  // nextValue() is the value for the next frame
        Calibrated, // result() lies within the tolerance
        TooSlow,    // the port takes too long even with no countdown: result() is that frame
        Unsettled,  // no frame came within the tolerance: result() came closest
    };

    // A first frame, and the next when the first misses, moves the countdown by this many steps:
    // enough to stand well above the frame-to-frame variation on any machine.
    static constexpr std::int32_t kProbeSteps = 100'000;
    static constexpr int kMaxFrames = 24;

    explicit SampleIntervalCalibration(std::int32_t startValue);

    State state() const { return state_; }
    std::int32_t nextValue() const { return next_; }
    CalibrationFrame result() const { return result_; }
    int framesMeasured() const { return static_cast<int>(frames_.size()); }

    // Takes the timing of the frame just sampled; ignored once the calibration has ended.
    void addFrame(CalibrationFrame frame);

    // One line for the user, without the program's name, once the calibration has ended.
    std::string report() const;

private:
    std::int32_t probeFrom(const CalibrationFrame& frame) const;
    std::int32_t valueFromLine(const CalibrationFrame& newest) const;
    void end(State state, CalibrationFrame result);

    State state_ = State::Measuring;
    std::int32_t next_;
    CalibrationFrame result_{};
    std::vector<CalibrationFrame> frames_;
};

} // namespace torvane
