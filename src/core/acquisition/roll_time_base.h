// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/scope_state.h"
#include "core/time_units.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace torvane {

// The rolling display's time bases, in milliseconds a division, slowest last: a screen of ten
// divisions shows 200 ms to 100 s.
inline constexpr std::array<std::int32_t, 9> kRollMsDiv{20,   50,   100,  200,  500,
                                                        1000, 2000, 5000, 10000};
// The one the rolling display starts at: 100 ms a division.
inline constexpr std::size_t kRollStartIndex = 2;
// From this many milliseconds a division on, the time base reads in seconds.
inline constexpr std::int32_t kRollSecondsFromMsDiv = 1000;

// A column of the screen holds this many nanoseconds of the roll at msDiv milliseconds a
// division: a division's time over its 38 columns, not rounded (20 ms a division gives
// 526,315.8 ns).
constexpr double rollColumnNs(std::int32_t msDiv)
{
    return static_cast<double>(msDiv) * kNsPerMs / kDivisionPx;
}

} // namespace torvane
