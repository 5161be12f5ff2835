// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/files/frame_reading.h"

#include <cstdint>

namespace torvane::testing {

// A steady input: every sample of the frame the same value.
inline FrameSamples flatFrame(std::int32_t value)
{
    FrameSamples frame{};
    frame.fill(value);
    return frame;
}

} // namespace torvane::testing
