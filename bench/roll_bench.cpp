// SPDX-License-Identifier: GPL-3.0-or-later
// The rolling display at its fastest time base, 20 ms a division, where a column lasts least
// (526 µs): one step, the samples due in a column's time taken from a port that answers at once
// and folded into the roll, the column then the newest; and the full redraw of a full screen,
// which the window paints once a refresh, not once a column.
#include "bench_support.h"
#include "core/acquisition/clock.h"
#include "core/acquisition/roll_recorder.h"
#include "core/acquisition/roll_sampler.h"
#include "core/acquisition/roll_time_base.h"
#include "core/acquisition/time_base.h"
#include "core/display/canvas.h"
#include "core/display/roll_drawing.h"
#include "core/scope_state.h"
#include "null_port.h"
#include "ports/monotonic_clock.h"
#include "realistic_frame.h"

#include <algorithm>
#include <cstdint>

#include <benchmark/benchmark.h>

namespace torvane {
namespace {

// The machine's monotonic clock, read as the program reads it, whose waits jump ahead instead of
// waiting: a step costs its readings of the clock, not the time its samples are due in.
class JumpingClock final : public Clock {
public:
    std::int64_t nowNs() override { return clock_.nowNs() + aheadNs_; }
    void waitUntil(std::int64_t deadlineNs) override
    {
        aheadNs_ += std::max<std::int64_t>(0, deadlineNs - nowNs());
    }
    void sleepUntil(std::int64_t deadlineNs) override { waitUntil(deadlineNs); }

private:
    MonotonicClock clock_;
    std::int64_t aheadNs_ = 0;
};

// The samples the screen's columns hold, a column on average.
double samplesAColumn(const Defilement& roll)
{
    std::int64_t samples = 0;
    for (std::int32_t x = 0; x < kScreenPx; ++x) {
        samples += roll.colonneEcran(x).nombre;
    }
    return static_cast<double>(samples) / kScreenPx;
}

void BM_RollStep(benchmark::State& run)
{
    NullPort port;
    JumpingClock clock;
    EchantillonneurDefilement sampler(port, clock, true);
    Defilement roll;
    sampler.demarre(roll, kRollBenchMsDiv);
    const auto columnNs = static_cast<std::int64_t>(rollColumnNs(kRollBenchMsDiv));
    // A full screen first: each step then empties a column that held samples.
    for (std::int32_t x = 0; x < kScreenPx; ++x) {
        sampler.tranche(roll, columnNs);
    }
    for (auto _ : run) {
        sampler.tranche(roll, columnNs);
        benchmark::ClobberMemory();
    }
    run.counters["samples_per_step"] = samplesAColumn(roll);
}
BENCHMARK(BM_RollStep)->Unit(benchmark::kMicrosecond)->Apply(medianOfShortRuns);

// A full screen of the realistic frame's 250 Hz sine, ten samples a column: each column's line
// spans a good part of the sine's swing, more pixels than a slow signal's.
void BM_RollRedraw(benchmark::State& run)
{
    const SampleBuffer frame = realisticFrame();
    Defilement roll;
    roll.demarre(0, kRollBenchMsDiv);
    const std::int64_t screenNs = roll.debutColonneNs(kScreenPx);
    for (std::int64_t n = 0; sampleOffsetNs(n) < screenNs; ++n) {
        roll.ajoute(sampleOffsetNs(n), frame[static_cast<std::size_t>(n % kSamplesPerFrame)]);
    }
    ScopeState state;
    state.resetToDefaults();
    Canvas canvas(kScreenPx, kScreenPx);
    for (auto _ : run) {
        dessineDefilement(canvas, roll, state, {});
        benchmark::ClobberMemory();
    }
    run.counters["per_column"] = timePer(kRollColumnsPerRefresh);
    run.counters["samples_a_column"] = samplesAColumn(roll);
}
BENCHMARK(BM_RollRedraw)->Unit(benchmark::kMicrosecond)->Apply(medianOfShortRuns);

} // namespace
} // namespace torvane
