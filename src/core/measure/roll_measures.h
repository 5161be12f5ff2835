// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/acquisition/roll_recorder.h"
#include "core/measure/frame_measures.h"

#include <cstdint>
#include <optional>

namespace torvane {

// The measurements of what the rolling display shows: over the means of its newest run of
// columns that hold samples, one a column's time apart, as mesureEchantillons takes a frame. The
// empty columns at the right edge, which the time has reached before any sample, are passed over;
// an empty column further left (the roll held up) ends the run, so that no period is measured
// across it. Nothing while the screen holds no sample.
std::optional<FrameMeasures> mesureDefilement(const Defilement& roll);

// The mean interval between the samples the screen shows, in microseconds: the time of its
// columns that hold samples over their count, which takes in the samples skipped while the message
// loop turned. Nothing while the screen holds no sample.
std::optional<double> intervalleMoyenDefilementUs(const Defilement& roll);

// The mean of the samples of screen column x (0..kScreenPx − 1), in volts; empty where the column
// holds none or lies off the screen.
std::optional<double> tensionEnColonneDefilement(const Defilement& roll, std::int32_t x);

} // namespace torvane
