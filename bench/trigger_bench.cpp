// SPDX-License-Identifier: GPL-3.0-or-later
// The trigger search of one frame, as the display loop runs it on every frame, in its slowest
// case: the trigger at 90 % of the screen on the slowest time base, where the window reaches
// furthest into the frame, and found only on the window's last sample, so that every sample up
// to it is looked at.
#include "bench_support.h"
#include "core/acquisition/time_base.h"
#include "core/acquisition/trigger.h"
#include "core/scope_state.h"
#include "realistic_frame.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include <benchmark/benchmark.h>

namespace torvane {
namespace {

// The realistic frame, whose noisy sine arms and fires the noise rejection over and over before
// the window; inside the window it is clipped just below the level, and reaches the level on the
// window's last sample only.
SampleBuffer lateTriggerFrame()
{
    SampleBuffer frame = realisticFrame();
    const auto avant = static_cast<std::size_t>(echantillonsAvant(kPositionMax, kSlowestTimeBase));
    const std::size_t last = avant + kTriggerWindow;
    for (std::size_t i = avant + 1; i < last; ++i) {
        frame[i] = std::min(frame[i], kRealisticTriggerLevel - 1);
    }
    frame[last] = kRealisticTriggerLevel;
    return frame;
}

void BM_ChercheDebutTrace(benchmark::State& run, Regle regle)
{
    const SampleBuffer frame = lateTriggerFrame();
    const Synchro synchro{.front = kRealisticTriggerFront,
                          .regle = regle,
                          .hysteresis = kHysteresisMax,
                          .position = kPositionMax};
    const DebutTrace found =
        chercheDebutTrace(frame, kRealisticTriggerLevel, synchro, kSlowestTimeBase);
    if (!found.declenche || found.debutTrace != kTriggerWindow) {
        run.SkipWithError("the frame does not trigger on the window's last sample");
        return;
    }
    for (auto _ : run) {
        DebutTrace debut =
            chercheDebutTrace(frame, kRealisticTriggerLevel, synchro, kSlowestTimeBase);
        benchmark::DoNotOptimize(debut);
    }
}
BENCHMARK_CAPTURE(BM_ChercheDebutTrace, crossing, Regle::Franchissement)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(medianOfShortRuns);
BENCHMARK_CAPTURE(BM_ChercheDebutTrace, exact, Regle::EgaliteStricte)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(medianOfShortRuns);

} // namespace
} // namespace torvane
