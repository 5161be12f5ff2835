// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text/number_format.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

namespace torvane {

inline constexpr std::size_t kCursorTimePanels = 4;

// The texts of the time cursors' readout in status-bar panels 0 to 3: time of T1, time of T2,
// T2 - T1 and the frequency whose period is that difference.
struct CursorTimeReadout {
    std::array<std::string, kCursorTimePanels> panels;
};

// The readout for the cursor columns x1 (T1) and x2 (T2) at msDiv milliseconds per division.
// Times are computed in extended precision, the difference is kept in single precision and the
// frequency comes from that rounded difference. Equal columns have no frequency: its panel shows
// "F = ---- Hz " and nothing is divided by zero.
CursorTimeReadout textesTempsCurseurs(std::int32_t x1, std::int32_t x2, float msDiv,
                                      const NumberFormat& format);

// The same for the rolling display at msDiv milliseconds a division, whose screen spans up to
// 100 s: the times in seconds with two decimals and the unit "s" ("T1 = 1,50 s"), the frequency
// with two decimals below 10 Hz ("F = 0,25 Hz ") and in whole hertz from there on.
CursorTimeReadout textesTempsCurseursDefilement(std::int32_t x1, std::int32_t x2,
                                                std::int32_t msDiv, const NumberFormat& format);

} // namespace torvane
