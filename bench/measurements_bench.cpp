// SPDX-License-Identifier: GPL-3.0-or-later
// The measurements of one frame, as the measurement window and the logger take them at every
// frame: levels, mean, RMS and the crossings of the middle level.
#include "bench_support.h"
#include "core/acquisition/time_base.h"
#include "core/measure/frame_measures.h"
#include "realistic_frame.h"

#include <benchmark/benchmark.h>

namespace torvane {
namespace {

void BM_MesureTrame(benchmark::State& run)
{
    const SampleBuffer frame = realisticFrame();
    for (auto _ : run) {
        FrameMeasures measures = mesureTrame(Frame(frame.data(), kSamplesPerFrame), kUsPerSample);
        benchmark::DoNotOptimize(measures);
    }
}
BENCHMARK(BM_MesureTrame)->Unit(benchmark::kMicrosecond)->Apply(medianOfShortRuns);

} // namespace
} // namespace torvane
