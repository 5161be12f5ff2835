// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/acquisition/roll_recorder.h"

#include <cstdint>
#include <string>
#include <vector>

namespace torvane {

// The rate a roll's samples were taken at: one less than their count over the time from the first
// to the last, rounded to the nearest whole hertz (a half up), 1 Hz at least; the frame's 19 kHz
// for a single sample, or none.
std::int64_t rollSamplerateHz(const std::vector<EchantillonDate>& samples);

// A frozen roll's shown samples, oldest first, as a sigrok session (sigrok_session.h) at that
// rate, which spreads them evenly between the first and the last.
std::string rollSigrokSession(const std::vector<EchantillonDate>& samples);

} // namespace torvane
