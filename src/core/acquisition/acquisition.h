// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/acquisition/port.h"
#include "core/scope_state.h"

#include <cstdint>

namespace torvane {

// The pause before each frame lasts periodeEch times this many milliseconds.
inline constexpr std::int32_t kMsPerPauseStep = 10;

// Countdown steps added to SpinEdit1's value: with the spin edit at 0, every sample counts 1000.
inline constexpr std::int32_t kCountdownBaseSteps = 1000;
// SpinEdit1's value whose countdown is empty: the samples follow one another as fast as the port
// allows.
inline constexpr std::int32_t kNoCountdown = -kCountdownBaseSteps;

// The port accesses of one sample, 19 writes and 7 reads, and of one frame.
inline constexpr std::int32_t kAccessesPerSample = 26;
inline constexpr std::int64_t kAccessesPerFrame =
    std::int64_t{kAccessesPerSample} * kSamplesPerFrame;

// SpinEdit1's value plus kCountdownBaseSteps as a signed 32-bit sum that wraps like two's
// complement: a value so large that the sum passes INT32_MAX gives a negative length, hence no
// countdown.
std::int32_t countdownLength(std::int32_t spinValue);

// Counts n down to 0 in a processor loop that does nothing else; n <= 0 returns at once. The
// loop is kept whole by the optimiser: it paces every sample, so its length is the point.
void countdown(std::int32_t n);

// Reads one sample from the serial converter: the start pulse around a countdown of
// countdownSteps, then eight clock pulses with the seven status reads between them, 19 writes and
// 7 reads in all. The sample is 128 minus the sum of the bits read, most significant first. The
// data register holds 0x00 on entry and on exit. A refused access throws EPrivilege.
std::int32_t readSample(Port& port, std::int32_t countdownSteps);

// Reads one frame of kSamplesPerFrame samples from the serial converter into
// echantillons[0..kSamplesPerFrame-1], leaving the entries above untouched. Per sample: the start
// pulse around the countdown, then eight clock pulses with the seven status reads between them;
// the sample is 128 minus the sum of the bits read, most significant first. A refused port access
// (EPrivilege) leaves at once; the samples already stored stay.
void acquireFrame(Port& port, std::int32_t spinValue, SampleBuffer& echantillons);

} // namespace torvane
