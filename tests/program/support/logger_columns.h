// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>

namespace torvane::testing {

// The logger's header line and its columns, written out rather than taken from the program: the
// tests of its lines check the program against the columns the user's files have.
inline constexpr char kHeader[] = "frame,time_s,vmin,vmax,vpp,vmean,vrms,frequency_hz,period_ms,"
                                  "duty_percent,late_samples,clock";
inline constexpr std::size_t kColumns = 12;
// The local date and time of the frame's start, the last column.
inline constexpr std::size_t kClockColumn = 11;

} // namespace torvane::testing
