// SPDX-License-Identifier: GPL-3.0-or-later
// The real program, started as a user starts it on the simulated converter at full speed: the
// time from process start to its first completed sweep, and its peak resident memory after
// 1,000 sweeps.
#include "program_run.h"

#include <chrono>
#include <exception>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace torvane {
namespace {

// Free-running: the frames follow as fast as the program draws them, not the pace of 2/38 ms.
const std::vector<std::string> kSimulatedAtFullSpeed{"--simulate", "--no-pacing", "--access-time",
                                                     "0", "--timing"};
constexpr int kStartUps = 5;
constexpr int kSweepsForMemory = 1000;
constexpr double kBytesPerMiB = 1024.0 * 1024.0;

double milliseconds(std::chrono::nanoseconds time)
{
    return std::chrono::duration<double, std::milli>(time).count();
}

void stopCleanly(benchmark::State& run, ProgramRun& program)
{
    if (const int status = program.stop(); status != 0) {
        run.SkipWithError(("the program ended with status " + std::to_string(status)).c_str());
    }
}

// The program reports each frame as soon as it is sampled, before the sweep draws it, so its
// first sweep completes after the first frame report and before the second. The figure is the
// second report, the latest the first sweep can have completed; the first report is its counter.
void BM_ProgramStartUp(benchmark::State& run)
{
    try {
        for (auto _ : run) {
            ProgramRun program(TORVANE_BINARY, kSimulatedAtFullSpeed);
            const std::chrono::nanoseconds firstFrame = program.nextFrame();
            const std::chrono::nanoseconds secondFrame = program.nextFrame();
            stopCleanly(run, program);
            run.SetIterationTime(std::chrono::duration<double>(secondFrame).count());
            run.counters["first_frame_ms"] = milliseconds(firstFrame);
        }
    } catch (const std::exception& failure) {
        run.SkipWithError(failure.what());
    }
}
BENCHMARK(BM_ProgramStartUp)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(kStartUps)
    ->ReportAggregatesOnly(true);

// The report of frame 1,001 comes once 1,000 sweeps have completed.
void BM_ProgramPeakMemory(benchmark::State& run)
{
    try {
        for (auto _ : run) {
            ProgramRun program(TORVANE_BINARY, kSimulatedAtFullSpeed);
            for (int frame = 0; frame <= kSweepsForMemory; ++frame) {
                program.nextFrame();
            }
            run.counters["peak_rss_MiB"] =
                static_cast<double>(program.peakResidentBytes()) / kBytesPerMiB;
            stopCleanly(run, program);
        }
    } catch (const std::exception& failure) {
        run.SkipWithError(failure.what());
    }
    run.counters["sweeps"] = kSweepsForMemory;
}
BENCHMARK(BM_ProgramPeakMemory)->Unit(benchmark::kSecond)->Iterations(1)->UseRealTime();

} // namespace
} // namespace torvane
