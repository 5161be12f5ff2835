// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/frame_units.h"
#include "core/time_units.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace torvane {

// Every step of the time base presumes kSamplesPerMs samples a millisecond: one every 2/38 ms,
// 52.63 µs.
inline constexpr double kUsPerSample = static_cast<double>(kUsPerMs) / kSamplesPerMs;

// Where sample i of a frame lies on that grid: i × 2/38 ms after the first sample, in whole
// nanoseconds rounded down.
constexpr std::int64_t sampleOffsetNs(std::int64_t i)
{
    return i * kNsPerMs / kSamplesPerMs;
}

// One step of the time base. Every step assumes one sample every 2/38 ms and differs only in how
// the display spreads the samples over the 38-pixel divisions.
struct TimeBase {
    std::int32_t baseTemps; // index of the step
    std::int32_t zoom;      // samples per pixel column when compressing, columns per sample when
                            // expanding
    float msDiv;            // milliseconds per division
};

// The indices of the slowest step (8 ms per division) and of the fastest (0.25 ms).
inline constexpr std::int32_t kSlowestTimeBase = 1;
inline constexpr std::int32_t kFastestTimeBase = 6;
// Steps up to this one put `zoom` samples in each pixel column; the faster ones put one sample
// every `zoom` columns. The index, not the zoom, tells them apart: 2 and 4 share zoom 2, 1 and 5
// zoom 4.
inline constexpr std::int32_t kLastCompressingTimeBase = 3;

inline constexpr std::array<TimeBase, kFastestTimeBase - kSlowestTimeBase + 1> kTimeBases{{
    {1, 4, 8.0F},
    {2, 2, 4.0F},
    {3, 1, 2.0F},
    {4, 2, 1.0F},
    {5, 4, 0.5F},
    {6, 8, 0.25F},
}};

// The step of index baseTemps; throws std::out_of_range outside kSlowestTimeBase..kFastestTimeBase.
constexpr const TimeBase& timeBase(std::int32_t baseTemps)
{
    return kTimeBases.at(static_cast<std::size_t>(baseTemps) -
                         static_cast<std::size_t>(kSlowestTimeBase));
}

// Whether the step of index baseTemps spreads each sample over `zoom` pixel columns.
constexpr bool isExpanded(std::int32_t baseTemps)
{
    return baseTemps > kLastCompressingTimeBase;
}

} // namespace torvane
