// SPDX-License-Identifier: GPL-3.0-or-later
// The spectrum of one frame with its readouts, as a spectrum window would take them at every
// frame: the window and the mean's removal, the transform, the magnitudes, the average and the
// peak hold, then the strongest line, its harmonics and the distortion. At the defaults (Hann,
// the mean removed, no averaging) and averaging 16 frames, the most the window offers.
#include "bench_support.h"
#include "core/acquisition/time_base.h"
#include "core/measure/fourier.h"
#include "core/scope_state.h"
#include "realistic_frame.h"

#include <cmath>

#include <benchmark/benchmark.h>

namespace torvane {
namespace {

void BM_Spectre(benchmark::State& run, int moyennes)
{
    const SampleBuffer frame = realisticFrame();
    const Frame samples(frame.data(), kSamplesPerFrame);
    Spectre spectre;
    spectre.regle({.moyennes = moyennes});
    // The plan is made at the first frame of a length, once, not at every frame; and the average
    // holds its full count of frames, as it does once the window has run for a moment.
    for (int i = 0; i < moyennes; ++i) {
        spectre.ajouteTrame(samples, kUsPerSample);
    }
    const LecturesSpectre first = spectre.lectures();
    if (!first.fondamentale || std::abs(first.fondamentale->frequenceHz - 250.0) > 1.0 ||
        first.harmoniques.empty() || !first.dhtPct) {
        run.SkipWithError("the realistic frame's spectrum does not read its 250 Hz sine");
        return;
    }
    for (auto _ : run) {
        spectre.ajouteTrame(samples, kUsPerSample);
        LecturesSpectre lectures = spectre.lectures();
        benchmark::DoNotOptimize(lectures);
    }
}
BENCHMARK_CAPTURE(BM_Spectre, defaults, 1)->Unit(benchmark::kMicrosecond)->Apply(medianOfShortRuns);
BENCHMARK_CAPTURE(BM_Spectre, averaging_16, 16)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(medianOfShortRuns);

} // namespace
} // namespace torvane
