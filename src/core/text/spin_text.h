// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string_view>

namespace torvane {

// SpinEdit1 changes its value by this much per spin-button press or Up/Down key.
inline constexpr std::int32_t kSpinIncrement = 10;

// The value of SpinEdit1's text: a signed 32-bit decimal integer, an optional '+' or '-' followed
// by digits, after any leading blanks (spaces, tabs). Anything else counts as 0: empty text, a
// lone sign, a decimal number, other characters, blanks after the number, or a number beyond the
// signed 32-bit range.
std::int32_t parseSpinText(std::string_view text);

// The value after steps presses of the spin buttons (negative: downward). The spin edit has no
// limits, so the sum wraps like two's complement at the ends of the 32-bit range.
std::int32_t stepSpinValue(std::int32_t value, int steps);

} // namespace torvane
