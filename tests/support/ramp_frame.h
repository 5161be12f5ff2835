// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/files/frame_reading.h"
#include "core/frame_units.h"

#include <cstddef>
#include <cstdint>

namespace torvane::testing {

// Every value in turn, 1 up to 128 and again from 1, the first being start + 1: each value stands
// in the frame, and a start moves the ramp so that two frames differ in every sample.
inline FrameSamples rampFrame(std::int32_t start = 0)
{
    FrameSamples frame{};
    for (std::size_t i = 0; i < frame.size(); ++i) {
        frame[i] =
            kLowestValue + static_cast<std::int32_t>((i + static_cast<std::size_t>(start)) %
                                                     static_cast<std::size_t>(kHighestValue));
    }
    return frame;
}

} // namespace torvane::testing
