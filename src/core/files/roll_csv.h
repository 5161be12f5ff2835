// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/acquisition/roll_recorder.h"

#include <string>
#include <vector>

namespace torvane {

// A frozen roll's shown samples, oldest first, as comma-separated values in the frame's format
// (frame_csv.h): the header `sample,time_ms,value,volts`, then one line per sample with its index
// from 0, its time since the oldest sample in milliseconds with 3 decimals (to the nearest
// microsecond, a half up), the value and that value in volts with 2 decimals. The times are the
// samples' own, not the frame's grid: a roll may be free-running, and held up.
std::string rollCsv(const std::vector<EchantillonDate>& samples);

} // namespace torvane
