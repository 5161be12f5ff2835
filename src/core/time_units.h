// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace torvane {

// The conversions between the units of time that the frames, their timing and their
// measurements are given in, and the whole that a share in per cent is of.
inline constexpr std::int64_t kNsPerUs = 1000;
inline constexpr std::int64_t kUsPerMs = 1000;
inline constexpr std::int64_t kMsPerS = 1000;
inline constexpr std::int64_t kNsPerMs = kNsPerUs * kUsPerMs;
inline constexpr std::int64_t kNsPerS = kNsPerMs * kMsPerS;
inline constexpr std::int64_t kPercent = 100;

} // namespace torvane
