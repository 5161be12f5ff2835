// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <string>

namespace torvane {

// The line --timing prints after each frame, final newline included: the frame's sampling time
// in milliseconds with three decimals and the mean time per sample in microseconds with two, as
// "torvane: frame sampled in 150.514 ms, 53.76 us per sample". The message is English and read by
// scripts, so its decimal separator is a point whatever the user's locale.
std::string frameTimingLine(std::chrono::duration<double, std::micro> took);

} // namespace torvane
