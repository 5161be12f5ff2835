// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace torvane {

// Numbers for files and messages that programs read: a point before the decimals, no grouping,
// whatever the regional settings or the C library's locale.

// value / 10^decimals with exactly that many decimals: fixedPoint(-5, 2) is "-0.05".
std::string fixedPoint(std::int64_t value, int decimals);

// value rounded to that many decimals: fixedDecimals(52.614, 2) is "52.61".
std::string fixedDecimals(double value, int decimals);

} // namespace torvane
