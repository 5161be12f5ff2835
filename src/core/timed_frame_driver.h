// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/acquisition.h"
#include "core/clock.h"
#include "core/frame_timing.h"
#include "core/port.h"
#include "core/sample_interval_calibration.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace torvane {

// Frames from the converter, each timed on a clock: the window's display loop and the capture
// both sample through it. It says each frame's --timing line, and while --calibrate's calibration
// measures, it gives the calibration the frames and says its report when it ends.
class TimedFrameDriver {
public:
    struct Options {
        bool timing = false;    // --timing: a line per frame
        bool calibrate = false; // --calibrate: set the spin edit over the first frames
    };
    // Where the driver's lines go, final newline included: standard error in the program. False
    // when the line could not be written (the reader of a pipe has gone): the timing lines stop
    // then, and the frames go on.
    using Say = std::function<bool(const std::string& line)>;
    static bool sayOnStandardError(const std::string& line);

    TimedFrameDriver(Port& port, Clock& clock, Options options, Say say = sayOnStandardError);

    // Samples one frame into echantillons[0..kSamplesPerFrame-1] with the spin edit's value and
    // returns when its samples were taken; its timing line goes out at once. A refused port
    // access (EPrivilege) leaves at once, with nothing said.
    FrameTiming acquire(std::int32_t spinValue, SampleBuffer& echantillons);

    // True until the calibration has ended, and never without --calibrate.
    bool calibrating() const { return calibration_.has_value(); }
    // The spin edit's value that the calibration set with the frame just sampled: the value for
    // the next frame while it measures, the value found with its last frame; empty after that,
    // when the spin edit is the user's alone.
    std::optional<std::int32_t> spinValueSet() const { return spinValueSet_; }

private:
    void calibrate(std::int32_t spinValue, const FrameTiming& frame);

    Port& port_;
    Clock& clock_;
    Options options_;
    Say say_;
    std::optional<SampleIntervalCalibration> calibration_;
    std::optional<std::int32_t> spinValueSet_;
};

} // namespace torvane
