// SPDX-License-Identifier: GPL-3.0-or-later
// The acquisition's own cost: one frame through the port interface against a port that answers
// at once, and the countdown that paces every sample.
#include "bench_support.h"
#include "core/acquisition.h"
#include "null_port.h"

#include <cstdint>

#include <benchmark/benchmark.h>

namespace torvane {
namespace {

constexpr std::int32_t kAccessesPerSample = 26; // 19 writes and 7 reads
constexpr std::int32_t kAccessesPerFrame = kAccessesPerSample * kSamplesPerFrame;
// SpinEdit1's value that makes the countdown length 0: no countdown at all.
constexpr std::int32_t kNoCountdown = -kCountdownBaseSteps;

void BM_AcquireFrame(benchmark::State& run)
{
    NullPort port;
    SampleBuffer echantillons{};
    for (auto _ : run) {
        acquireFrame(port, kNoCountdown, echantillons);
        benchmark::ClobberMemory();
    }
    run.counters["per_access"] = timePer(kAccessesPerFrame);
}
BENCHMARK(BM_AcquireFrame)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MinTime(kShortRunS)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

void BM_Countdown(benchmark::State& run)
{
    const auto steps = static_cast<std::int32_t>(run.range(0));
    for (auto _ : run)
        countdown(steps);
    run.counters["per_step"] = timePer(steps);
}
BENCHMARK(BM_Countdown)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->MinTime(kShortRunS)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

} // namespace
} // namespace torvane
