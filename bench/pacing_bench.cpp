// SPDX-License-Identifier: GPL-3.0-or-later
// How true the time base is: runs of frames of the simulated converter's default input, a 250 Hz
// sine, on the machine's clock, paced at the converter's default access time and at 1 µs, on an
// idle machine and with busy threads beside it; and free-running at 2 µs an access with SpinEdit1
// at 0, the free-running setting nearest to 2/38 ms, for comparison. Each frame's mean interval
// is read from its samples as the measurement window reads the frequency, with 2/38 ms a sample:
// the sine's 4 ms period over the period measured is the interval's ratio to 2/38 ms.
#include "bench_support.h"
#include "core/acquisition/time_base.h"
#include "core/acquisition/timed_frame_driver.h"
#include "core/measure/frame_measures.h"
#include "core/time_units.h"
#include "ports/monotonic_clock.h"
#include "ports/simulated_converter.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <benchmark/benchmark.h>

namespace torvane {
namespace {

constexpr int kFrames = 100;
constexpr double kSinePeriodMs = 4.0; // the converter's default input, 250 Hz
constexpr auto kPauseBetweenFrames = std::chrono::milliseconds{10};

// Threads that keep a processor core busy each until they are destroyed.
class BusyThreads {
public:
    explicit BusyThreads(int count)
    {
        for (int i = 0; i < count; ++i) {
            threads_.emplace_back([this] {
                while (!stop_.load(std::memory_order_relaxed)) {
                }
            });
        }
    }
    ~BusyThreads()
    {
        stop_ = true;
        for (std::thread& thread : threads_) {
            thread.join();
        }
    }
    BusyThreads(const BusyThreads&) = delete;
    BusyThreads& operator=(const BusyThreads&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::vector<std::thread> threads_;
};

// The value below which the given share of the sorted values lies.
double percentile(const std::vector<double>& sorted, double share)
{
    const auto rank =
        static_cast<std::size_t>(std::ceil(share * static_cast<double>(sorted.size())));
    return sorted[std::max<std::size_t>(rank, 1) - 1];
}

// Arguments: the access time in nanoseconds, 1 to pace, and the number of busy threads.
void BM_FrameIntervals(benchmark::State& run)
{
    const std::chrono::nanoseconds accessTime{run.range(0)};
    const bool pacing = run.range(1) != 0;
    const auto busyThreads = static_cast<int>(run.range(2));
    SimulatedConverter port(SignalSettings{}, accessTime, std::make_unique<MonotonicClock>());
    MonotonicClock clock;
    TimedFrameDriver frames(port, clock, {.pacing = pacing},
                            [](const std::string&) { return true; });
    SampleBuffer echantillons{};
    std::vector<double> errors;
    long lateSamples = 0;
    for (auto _ : run) {
        const BusyThreads busy(busyThreads);
        for (int frame = 0; frame < kFrames; ++frame) {
            std::this_thread::sleep_for(kPauseBetweenFrames);
            lateSamples += frames.acquire(0, echantillons).lateSamples;
            const FrameMeasures measured =
                mesureTrame(Frame(echantillons.data(), kSamplesPerFrame), kUsPerSample);
            // A frame whose period cannot be read counts as wholly wrong.
            errors.push_back(
                measured.periodeMs ? std::abs(kSinePeriodMs / *measured.periodeMs - 1.0) : 1.0);
        }
    }
    std::sort(errors.begin(), errors.end());
    run.counters["median_error_pct"] = kPercent * percentile(errors, 0.5);
    run.counters["p95_error_pct"] = kPercent * percentile(errors, 0.95);
    run.counters["late_pct"] = kPercent * static_cast<double>(lateSamples) /
                               (static_cast<double>(errors.size()) * kSamplesPerFrame);
}
BENCHMARK(BM_FrameIntervals)
    ->ArgNames({"access_ns", "paced", "busy"})
    ->Args({1500, 1, 0})
    ->Args({1000, 1, 0})
    ->Args({1500, 1, 4})
    ->Args({1000, 1, 4})
    ->Args({2000, 0, 0})
    ->Args({2000, 0, 4})
    ->Iterations(1)
    ->Unit(benchmark::kSecond)
    ->UseRealTime();

} // namespace
} // namespace torvane
