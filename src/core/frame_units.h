// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/time_units.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace torvane {

// The units in which a frame is stored, which every file that holds one shares.

// Every time base presumes one sample every 2/38 ms: 19 a millisecond, 19,000 a second.
inline constexpr std::int64_t kSamplesPerMs = 19;
inline constexpr std::int64_t kSamplesPerSecond = kSamplesPerMs * kMsPerS;

// The converter's values run from 1 to 128 in steps of 0.04 V, 4 hundredths of a volt.
inline constexpr std::int32_t kLowestValue = 1;
inline constexpr std::int32_t kHighestValue = 128;
inline constexpr std::int64_t kCentivoltsPerStep = 4;
inline constexpr double kVoltsPerStep = 0.04;
// Volts are written with the two decimals that tell one step from the next.
inline constexpr int kVoltDecimals = 2;

// Volts turned into the converter's value: the nearest step, limited to 1..128. Written so that
// a NaN, which compares false everywhere, lands on the lowest value.
inline std::int32_t valueOfVolts(double volts)
{
    const double steps = std::round(volts / kVoltsPerStep);
    if (!(steps >= kLowestValue)) {
        return kLowestValue;
    }
    if (steps >= kHighestValue) {
        return kHighestValue;
    }
    return static_cast<std::int32_t>(steps);
}

// A ratio of two RMS levels in decibels, 20 log10: minus infinity for a ratio of 0. A level in
// dBV is its ratio to 1 V RMS.
inline double decibels(double rapport)
{
    constexpr double kDbPerDecade = 20.0;
    return rapport > 0.0 ? kDbPerDecade * std::log10(rapport)
                         : -std::numeric_limits<double>::infinity();
}

} // namespace torvane
