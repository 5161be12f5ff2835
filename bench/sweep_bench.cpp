#include "core/canvas.h"
#include "core/scope_state.h"
#include "core/screen.h"
#include "core/sweep.h"
#include "core/time_base.h"

#include <cstdint>

#include <benchmark/benchmark.h>

namespace torvane {
namespace {

// The drawing of one sweep in the running loop: erase the last trace and draw the next, both in
// not-XOR mode over the redrawn screen, at the time base given as the argument. The signal is a
// triangle wave over the whole converter range, 200 samples a period.
void BM_TraceBalayage(benchmark::State& run) {
    const TimeBase& base = timeBase(static_cast<std::int32_t>(run.range(0)));
    ScopeState state;
    state.resetToDefaults();
    state.baseTemps = base.baseTemps;
    state.zoom = base.zoom;
    for (std::int32_t i = 0; i < kSamplesPerFrame; ++i) {
        const std::int32_t phase = i % 200;
        state.echantillons[i] = 1 + (phase < 100 ? phase : 200 - phase) * 127 / 100;
    }
    Canvas canvas(kScreenPx, kScreenPx);
    dessineFond(canvas, state);
    traceBalayage(canvas, state); // leaves the pen in not-XOR, as every later sweep finds it
    for (auto _ : run) {
        traceBalayage(canvas, state);
        benchmark::DoNotOptimize(canvas.bits());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_TraceBalayage)
    ->DenseRange(kSlowestTimeBase, kFastestTimeBase)
    ->ArgName("baseTemps")
    ->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace torvane
