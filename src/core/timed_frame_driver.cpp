// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/timed_frame_driver.h"

#include <cstdio>
#include <utility>

namespace torvane {

bool TimedFrameDriver::sayOnStandardError(const std::string& line)
{
    return std::fputs(line.c_str(), stderr) != EOF;
}

TimedFrameDriver::TimedFrameDriver(Port& port, Clock& clock, Options options, Say say)
    : port_(port)
    , clock_(clock)
    , options_(options)
    , say_(std::move(say))
{
    if (options_.calibrate)
        calibration_.emplace(0);
}

FrameTiming TimedFrameDriver::acquire(std::int32_t spinValue, SampleBuffer& echantillons)
{
    const std::int32_t steps = countdownLength(spinValue);
    FrameTiming frame;
    frame.startNs = clock_.nowNs();
    for (int i = 0; i < kSamplesPerFrame - 1; ++i)
        echantillons[static_cast<std::size_t>(i)] = readSample(port_, steps);
    frame.lastStartNs = clock_.nowNs();
    echantillons[kSamplesPerFrame - 1] = readSample(port_, steps);
    frame.endNs = clock_.nowNs();

    if (options_.timing && !say_(frameTimingLine(frame)))
        options_.timing = false;
    spinValueSet_.reset();
    if (calibration_)
        calibrate(spinValue, frame);
    return frame;
}

// The calibration sets the value of the next frame while it measures, and the value found once
// it ends; from then on the spin edit is the user's alone.
void TimedFrameDriver::calibrate(std::int32_t spinValue, const FrameTiming& frame)
{
    calibration_->addFrame({spinValue, frame.usPerSample()});
    spinValueSet_ = calibration_->nextValue();
    if (calibration_->state() == SampleIntervalCalibration::State::Measuring)
        return;
    say_("torvane: " + calibration_->report() + '\n');
    calibration_.reset();
}

} // namespace torvane
