// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/acquisition/roll_time_base.h"
#include "core/time_units.h"

#include <cstdint>

#include <benchmark/benchmark.h>

namespace torvane {

// Every figure is the median of this many repetitions of a short run, so that one slow moment
// of a shared machine moves none of them.
inline constexpr int kRepetitions = 15;
inline constexpr double kShortRunS = 0.05;

// What every such figure's benchmark is run as: on the wall clock, the median of kRepetitions
// short runs, the aggregates alone reported.
inline void medianOfShortRuns(benchmark::internal::Benchmark* figure)
{
    figure->UseRealTime()
        ->MinTime(kShortRunS)
        ->Repetitions(kRepetitions)
        ->ReportAggregatesOnly(true);
}

// The rolling display is benchmarked at its fastest time base, where a column lasts least; the
// screen refreshes this many times a second, each refresh a full redraw, and so many columns come
// in between two.
inline constexpr std::int32_t kRollBenchMsDiv = kRollMsDiv.front();
inline constexpr double kRefreshesPerS = 60.0;
inline constexpr double kRollColumnsPerRefresh =
    static_cast<double>(kNsPerS) / kRefreshesPerS / rollColumnNs(kRollBenchMsDiv);

// A counter of the time each of the unitsPerIteration units of one iteration takes: seconds per
// unit, shown with its SI prefix (ns, us).
inline benchmark::Counter timePer(double unitsPerIteration)
{
    return benchmark::Counter(unitsPerIteration, benchmark::Counter::kIsIterationInvariantRate |
                                                     benchmark::Counter::kInvert);
}

} // namespace torvane
