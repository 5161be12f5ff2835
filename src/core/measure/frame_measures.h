// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/frame_units.h"
#include "core/scope_state.h"

#include <cstdint>
#include <optional>
#include <span>

namespace torvane {

// What the measurement window and the logger read from one frame. The levels are in volts; the
// time measurements come from the rising and falling crossings of the middle level (Vmax + Vmin)
// / 2 and are empty where the frame holds fewer than two rising crossings (a DC level, a single
// edge, a signal slower than the frame).
struct FrameMeasures {
    double vmaxV = 0.0;
    double vminV = 0.0;
    double vccV = 0.0;  // peak to peak
    double vmoyV = 0.0; // mean
    double veffV = 0.0; // root mean square, the mean included
    std::optional<double> frequenceHz;
    std::optional<double> periodeMs;
    std::optional<double> rapportCycliquePct; // share of each whole period above the middle
};

// The measures of the whole frame, its samples usPerSample microseconds apart. Where the frame
// has a period, the mean and the RMS are taken over its whole periods, from the sample at its
// first rising crossing to the one before its last, so that a part of a period at either end does
// not bias them; over the whole frame otherwise.
//
// A crossing counts only once the signal has gone on past the middle level by half the
// hysteresis, max(Vcc / 10, one step), having last stood beyond it by as much on the other side:
// noise around the middle, or a DC level's one-step flicker, makes no crossing. Its instant is
// that of the last pass over the middle level before, interpolated between the two samples on
// either side. The period is the mean over the whole periods between the first and the last
// rising crossing; the duty cycle the share above the middle over those periods.
FrameMeasures mesureTrame(Frame frame, double usPerSample);
// The same over any run of one sample or more, as evenly spaced.
FrameMeasures mesureEchantillons(std::span<const std::int32_t> samples, double usPerSample);

// The voltage of the sample the trace draws in screen column x (0..kScreenPx − 1) with the
// state's time base and debutTrace; empty where that column shows no sample of the frame (beyond
// its kSamplesPerFrame samples, or outside the screen).
std::optional<double> tensionEnColonne(const ScopeState& state, std::int32_t x);

} // namespace torvane
