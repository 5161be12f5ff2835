// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/sample_interval_calibration.h"

#include "core/plain_number.h"

#include <algorithm>
#include <cmath>

namespace torvane {

namespace {

// The countdown steps a frame sampled with spinValue ran per sample.
std::int64_t stepsOf(std::int32_t spinValue)
{
    return std::max<std::int64_t>(0, countdownLength(spinValue));
}

// The spin edit's value for a countdown of steps, kept where the countdown does not wrap.
std::int32_t valueFor(double steps)
{
    const double value = std::round(steps) - kCountdownBaseSteps;
    return static_cast<std::int32_t>(
        std::clamp<double>(value, kFastestSpinValue, kSlowestSpinValue));
}

bool withinTolerance(const CalibrationFrame& frame)
{
    return std::abs(frame.usPerSample - kPresumedUsPerSample) <=
           kCalibrationTolerance * kPresumedUsPerSample;
}

std::string microseconds(double us)
{
    return fixedDecimals(us, 2);
}

std::string integer(std::int64_t value)
{
    return fixedPoint(value, 0);
}

} // namespace

SampleIntervalCalibration::SampleIntervalCalibration(std::int32_t startValue)
    : next_(startValue)
{}

void SampleIntervalCalibration::addFrame(CalibrationFrame frame)
{
    if (state_ != State::Measuring)
        return;
    frames_.push_back(frame);
    if (withinTolerance(frame)) {
        end(State::Calibrated, frame);
        return;
    }
    if (stepsOf(frame.spinValue) == 0 && frame.usPerSample > kPresumedUsPerSample) {
        end(State::TooSlow, frame);
        return;
    }
    const std::int32_t next = valueFromLine(frame);
    if (framesMeasured() >= kMaxFrames || next == frame.spinValue) {
        end(State::Unsettled,
            *std::min_element(frames_.begin(), frames_.end(), [](const auto& a, const auto& b) {
                return std::abs(a.usPerSample - kPresumedUsPerSample) <
                       std::abs(b.usPerSample - kPresumedUsPerSample);
            }));
        return;
    }
    next_ = next;
}

// Too slow: no countdown at all; too fast: kProbeSteps more.
std::int32_t SampleIntervalCalibration::probeFrom(const CalibrationFrame& frame) const
{
    if (frame.usPerSample > kPresumedUsPerSample)
        return kFastestSpinValue;
    return valueFor(static_cast<double>(stepsOf(frame.spinValue) + kProbeSteps));
}

// The value where the line through the newest frame and the earlier one farthest from it reaches
// the presumed interval; a probe while there is no such line, or its slope is no slope.
std::int32_t SampleIntervalCalibration::valueFromLine(const CalibrationFrame& newest) const
{
    const std::int64_t newestSteps = stepsOf(newest.spinValue);
    const CalibrationFrame* farthest = nullptr;
    std::int64_t farthestDistance = 0;
    for (const CalibrationFrame& frame : frames_) {
        const std::int64_t distance = std::abs(stepsOf(frame.spinValue) - newestSteps);
        if (distance > farthestDistance) {
            farthest = &frame;
            farthestDistance = distance;
        }
    }
    if (farthest == nullptr)
        return probeFrom(newest);
    const double usPerStep = (newest.usPerSample - farthest->usPerSample) /
                             static_cast<double>(newestSteps - stepsOf(farthest->spinValue));
    if (!(usPerStep > 0.0))
        return probeFrom(newest);
    return valueFor(static_cast<double>(newestSteps) +
                    (kPresumedUsPerSample - newest.usPerSample) / usPerStep);
}

void SampleIntervalCalibration::end(State state, CalibrationFrame result)
{
    state_ = state;
    result_ = result;
    next_ = result.spinValue;
}

std::string SampleIntervalCalibration::report() const
{
    const std::string setting = "SpinEdit " + integer(result_.spinValue) + ", " +
                                microseconds(result_.usPerSample) + " us per sample";
    switch (state_) {
    case State::Calibrated:
        return "calibrated: " + setting;
    case State::TooSlow:
        return "calibration: the port is too slow for " + microseconds(kPresumedUsPerSample) +
               " us per sample even with no countdown: " + setting;
    case State::Unsettled:
        return "calibration: no setting came within 1 % of " + microseconds(kPresumedUsPerSample) +
               " us per sample in " + integer(framesMeasured()) +
               " frames; kept the closest: " + setting;
    case State::Measuring:
        break;
    }
    return {};
}

} // namespace torvane
