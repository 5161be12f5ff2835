// SPDX-License-Identifier: GPL-3.0-or-later
// What one reading of a clock costs: the pacing reads the clock two or three times a sample and
// spins on it to end a wait, so the cheapest reading with nanoseconds to spare is the one to use.
// The kernel's clocks are read through the vDSO, without entering the kernel, unless the system
// call is made by hand; the processor's time-stamp counter is read beside them for comparison,
// though it counts cycles, not time.
#include "bench_support.h"
#include "ports/monotonic_clock.h"

#include <chrono>
#include <ctime>
#include <sys/syscall.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

namespace torvane {
namespace {

// The clock's resolution in nanoseconds, as the kernel states it.
double resolutionNs(clockid_t clock)
{
    timespec resolution{};
    clock_getres(clock, &resolution);
    return static_cast<double>(resolution.tv_sec) * 1e9 + static_cast<double>(resolution.tv_nsec);
}

void BM_ClockGettime(benchmark::State& run, clockid_t clock)
{
    timespec now{};
    for (auto _ : run) {
        clock_gettime(clock, &now);
        benchmark::DoNotOptimize(now);
    }
    run.counters["resolution_ns"] = resolutionNs(clock);
}
BENCHMARK_CAPTURE(BM_ClockGettime, monotonic, CLOCK_MONOTONIC)
    ->MinTime(kShortRunS)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_ClockGettime, monotonic_raw, CLOCK_MONOTONIC_RAW)
    ->MinTime(kShortRunS)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_ClockGettime, boottime, CLOCK_BOOTTIME)
    ->MinTime(kShortRunS)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
BENCHMARK_CAPTURE(BM_ClockGettime, monotonic_coarse, CLOCK_MONOTONIC_COARSE)
    ->MinTime(kShortRunS)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

// The same clock through the system call itself: what every reading would cost without the vDSO.
void BM_ClockGettimeSystemCall(benchmark::State& run)
{
    timespec now{};
    for (auto _ : run) {
        syscall(SYS_clock_gettime, CLOCK_MONOTONIC, &now);
        benchmark::DoNotOptimize(now);
    }
    run.counters["resolution_ns"] = resolutionNs(CLOCK_MONOTONIC);
}
BENCHMARK(BM_ClockGettimeSystemCall)
    ->MinTime(kShortRunS)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

void BM_SteadyClockNow(benchmark::State& run)
{
    for (auto _ : run) {
        benchmark::DoNotOptimize(std::chrono::steady_clock::now());
    }
    run.counters["resolution_ns"] = resolutionNs(CLOCK_MONOTONIC);
}
BENCHMARK(BM_SteadyClockNow)
    ->MinTime(kShortRunS)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

// The reading the program paces with.
void BM_MonotonicClockNow(benchmark::State& run)
{
    MonotonicClock clock;
    for (auto _ : run) {
        benchmark::DoNotOptimize(clock.nowNs());
    }
    run.counters["resolution_ns"] = resolutionNs(CLOCK_MONOTONIC);
}
BENCHMARK(BM_MonotonicClockNow)
    ->MinTime(kShortRunS)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

#if defined(__x86_64__)
void BM_TimeStampCounter(benchmark::State& run)
{
    for (auto _ : run) {
        benchmark::DoNotOptimize(__builtin_ia32_rdtsc());
    }
}
BENCHMARK(BM_TimeStampCounter)
    ->MinTime(kShortRunS)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);
#endif

} // namespace
} // namespace torvane
