// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace torvane {

// Microseconds are written with two decimals in the lines that time the frames.
inline constexpr int kUsDecimals = 2;

// When a frame's samples were taken, in nanoseconds on the time line the frame was timed on.
struct FrameTiming {
    std::int64_t startNs = 0;     // the first sample's first access
    std::int64_t lastStartNs = 0; // the last sample's first access
    std::int64_t endNs = 0;       // just after the last sample's last access
    // Paced frames: the samples that began more than kLateAfterNs after their time on the grid.
    int lateSamples = 0;
    // The least time one sample's accesses and countdown took: the shortest interval between two
    // samples that the port allows.
    std::int64_t shortestSampleNs = 0;

    // The frame's sampling, from its first access to just after its last.
    std::chrono::duration<double, std::micro> took() const;
    // The mean interval between the starts of two successive samples: the time per sample that
    // every time readout presumes to be 2/38 ms.
    double usPerSample() const;
};

// A paced sample that begins more than this after its time on the grid is late.
inline constexpr std::int64_t kLateAfterNs = 1'000;

// The line --timing prints after each frame, final newline included: the frame's sampling time
// in milliseconds with three decimals, its mean interval between samples in microseconds with two
// and its late samples, as "torvane: frame sampled in 147.369 ms, 52.63 us per sample, 0 late
// samples". The message is English and read by scripts, so its decimal separator is a point
// whatever the user's locale.
std::string frameTimingLine(const FrameTiming& frame);

} // namespace torvane
