// SPDX-License-Identifier: GPL-3.0-or-later
// The simulated converter's timing on the machine's clock: how long a sample takes with the
// default access time and SpinEdit1 at 0, which the time base presumes to be 2/38 ms.
#include "bench_support.h"
#include "core/acquisition.h"
#include "ports/monotonic_clock.h"
#include "ports/simulated_converter.h"

#include <memory>

#include <benchmark/benchmark.h>

namespace torvane {
namespace {

constexpr int kFrames = 20;
constexpr std::int32_t kSpinEditAtStart = 0;

// One frame per repetition, so that the spread over the repetitions is the spread of frames.
void BM_SimulatedConverterFrame(benchmark::State& run)
{
    SimulatedConverter port(SignalSettings{}, kDefaultAccessTime,
                            std::make_unique<MonotonicClock>());
    SampleBuffer echantillons{};
    for (auto _ : run)
        acquireFrame(port, kSpinEditAtStart, echantillons);
    run.counters["per_sample"] = timePer(kSamplesPerFrame);
}
BENCHMARK(BM_SimulatedConverterFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(kFrames)
    ->ReportAggregatesOnly(true);

} // namespace
} // namespace torvane
