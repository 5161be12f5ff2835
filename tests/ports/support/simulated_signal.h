// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/time_units.h"
#include "ports/signal_generator.h"

#include <cstdint>
#include <random>

namespace torvane::testing {

// The simulated converter's signal of that waveform and frequency, every other setting left at
// its default: the figure tests vary only these two.
inline SignalSettings wave(Waveform waveform, double frequencyHz)
{
    SignalSettings settings;
    settings.waveform = waveform;
    settings.frequencyHz = frequencyHz;
    return settings;
}

// A random instant of the signal's first second, where a frame starts. Taken from the engine's
// raw output, whose sequence the standard fixes, so that every platform draws the same phases.
inline std::int64_t randomFrameStartNs(std::mt19937& random)
{
    return static_cast<std::int64_t>(random() % static_cast<std::uint32_t>(kNsPerS));
}

} // namespace torvane::testing
