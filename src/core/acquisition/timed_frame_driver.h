// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/acquisition/acquisition.h"
#include "core/acquisition/clock.h"
#include "core/acquisition/frame_timing.h"
#include "core/acquisition/port.h"

#include <cstdint>
#include <functional>
#include <string>

namespace torvane {

// Frames from the converter, each timed on a clock: the window's display loop and the capture
// both sample through it. Paced, every sample i of a frame starts at t0 + i × 2/38 ms, t0 being
// the start of its first sample: after a sample's last access the driver waits for the next
// one's time on the clock, the data register holding 0x00 meanwhile. A sample whose accesses and
// countdown take longer, or that the system holds up, is late: the next follows at once, and the
// samples after it come back to the grid, so that one delay does not shift the rest of the frame.
// Free-running, each sample follows the last at once, as its accesses and countdown allow.
class TimedFrameDriver {
public:
    struct Options {
        bool pacing = false;       // samples on the grid of 2/38 ms
        bool timing = false;       // --timing: a line per frame
        bool reportPacing = false; // --calibrate: a line after the first frame, paced or not
    };
    // Where the driver's lines go, final newline included: standard error in the program. False
    // when the line could not be written (the reader of a pipe has gone): the timing lines stop
    // then, and the frames go on.
    using Say = std::function<bool(const std::string& line)>;
    static bool sayOnStandardError(const std::string& line);

    // Frames are timed and paced on the port's own time line where it has one, on clock
    // otherwise.
    TimedFrameDriver(Port& port, Clock& clock, Options options, Say say = sayOnStandardError);

    // Samples one frame into echantillons[0..kSamplesPerFrame-1] with the spin edit's value and
    // returns when its samples were taken. Its lines go out at once: the timing line; after the
    // first frame, with reportPacing, whether the port keeps the pace; for the first frame with
    // late samples, how many and the shortest interval the port allows. A refused port access
    // (EPrivilege) leaves at once, with nothing said.
    FrameTiming acquire(std::int32_t spinValue, SampleBuffer& echantillons);

    // The time line the frames are timed and paced on: what a wait between frames waits on.
    Clock& timeLine() const { return clock_; }

private:
    void sayAfter(const FrameTiming& frame);

    Port& port_;
    Clock& clock_;
    Options options_;
    Say say_;
    bool firstFrameDone_ = false;
    bool lateSaid_ = false;
};

// The lines the driver says about pacing, without the program's name: whether the port keeps
// the pace, as "paced: 52.63 us per sample", or why not: the shortest interval it allows is
// longer; and how many samples of a frame were late.
std::string pacingReport(const FrameTiming& frame);
std::string lateSamplesReport(const FrameTiming& frame);

} // namespace torvane
