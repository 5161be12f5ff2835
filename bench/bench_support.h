// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <benchmark/benchmark.h>

namespace torvane {

// Every figure is the median of this many repetitions of a short run, so that one slow moment
// of a shared machine moves none of them.
inline constexpr int kRepetitions = 15;
inline constexpr double kShortRunS = 0.05;

// A counter of the time each of the unitsPerIteration units of one iteration takes: seconds per
// unit, shown with its SI prefix (ns, us).
inline benchmark::Counter timePer(double unitsPerIteration)
{
    return benchmark::Counter(unitsPerIteration, benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

} // namespace torvane
