// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/files/frame_reading.h"

#include <cstddef>
#include <cstdint>

namespace torvane::testing {

// A triangle of 40 samples a period between 20 and 100: it crosses every level between them on
// both edges, so that every trigger setting finds its start.
inline FrameSamples triangleFrame()
{
    FrameSamples frame{};
    for (std::size_t i = 0; i < frame.size(); ++i) {
        const auto phase = static_cast<std::int32_t>(i % 40);
        frame[i] = phase < 20 ? 20 + 4 * phase : 100 - 4 * (phase - 20);
    }
    return frame;
}

} // namespace torvane::testing
