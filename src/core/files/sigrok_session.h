// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/files/frame_csv.h"
#include "core/files/frame_reading.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace torvane {

// Samples as a session file of sigrok (PulseView, sigrok-cli), version 2: a ZIP archive with an
// entry `version` holding "2", an entry `metadata`, a key file whose group [device 1] gives the
// rate (samplerateHz, 1 or more) and one analog channel, and an entry `analog-1-1-1` with the
// samples in volts (value × 0.04) as little-endian 32-bit floats. No logic channel.
std::string sigrokSession(std::span<const std::int32_t> samples, std::int64_t samplerateHz);
// A frame's session, at the 19 kHz of every time base.
std::string sigrokSession(Frame frame);

// The analog channel of a session file of version 2 with exactly one analog channel, declared
// (`total analog=1`) and named (logic channels beside it are left), at 19 kHz within 1 %, of 1 to
// 2800 samples; the volts become values by the nearest 0.04 V step, limited to 1..128. A sample
// that is not a number refuses the file; so does an entry that is encrypted, compressed in a way
// libzip does not read, or not a whole number of samples, each with a refusal that says so.
FrameReading readSigrokSession(std::string_view bytes);

// Whether the bytes begin as a ZIP archive does.
bool looksLikeZip(std::string_view bytes);

} // namespace torvane
