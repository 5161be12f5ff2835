// SPDX-License-Identifier: GPL-3.0-or-later
// The rolling display's columns against the real clock: a roll at 1 s a division on the
// simulated converter at its defaults and the machine's monotonic clock, paced, sampled in 4 ms
// slices back to back for 20 s, as the display loop's slices would be without the messages
// between them. Every sample the screen shows must lie in the column its time falls in, each
// column's figures must be those of its samples, and the newest column must be where the elapsed
// time says: the figure is that column's time against the time elapsed on the monotonic clock.
#include "core/acquisition/roll_recorder.h"
#include "core/acquisition/roll_sampler.h"
#include "core/display/screen.h"
#include "core/frame_units.h"
#include "core/time_units.h"
#include "ports/monotonic_clock.h"
#include "ports/simulated_converter.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

namespace torvane {
namespace {

constexpr std::int32_t kMsDiv = 1000;
constexpr std::int64_t kSliceNs = 4 * kNsPerMs;
// Long enough that a drift of 0.1 % (20 ms) stands out of the few milliseconds by which a column
// change is seen late, and of the converter's lead over the clock; a column lasts 26.3 ms.
constexpr std::int64_t kRunNs = 20 * kNsPerS;
// The drift is also taken at every column change from this age of the roll on, where a slice's
// 4 ms is 0.04 % of the time elapsed.
constexpr std::int64_t kWorstFromNs = 10 * kNsPerS;

// What the samples the screen shows say against the columns that hold them.
struct SampleCheck {
    std::int64_t shown = 0;
    std::int64_t misplaced = 0;    // in another column than the one their time falls in
    std::int64_t wrongFigures = 0; // columns whose figures are not those of their samples
    std::int64_t outOfOrder = 0;   // not later than the sample before
    std::int64_t unaccounted = 0;  // samples beyond those the columns count, or missing
};

SampleCheck checkSamples(const Defilement& roll)
{
    SampleCheck check;
    const std::vector<EchantillonDate> samples = roll.echantillonsAffiches();
    check.shown = static_cast<std::int64_t>(samples.size());
    std::size_t next = 0;
    std::int64_t lastNs = roll.t0Ns() - 1;
    for (std::int32_t x = 0; x < kScreenPx; ++x) {
        const std::int64_t column = roll.colonneAffichee(x);
        const ColonneDefilement& figures = roll.colonneEcran(x);
        ColonneDefilement seen;
        for (std::int32_t n = 0; n < figures.nombre && next < samples.size(); ++n, ++next) {
            const EchantillonDate& sample = samples[next];
            check.misplaced += roll.colonneDe(sample.tNs) != column ? 1 : 0;
            check.outOfOrder += sample.tNs <= lastNs ? 1 : 0;
            lastNs = sample.tNs;
            if (seen.vide()) {
                seen.plusBas = sample.valeur;
                seen.plusHaut = sample.valeur;
                seen.premier = sample.valeur;
            }
            seen.plusBas = std::min(seen.plusBas, sample.valeur);
            seen.plusHaut = std::max(seen.plusHaut, sample.valeur);
            seen.dernier = sample.valeur;
            seen.somme += sample.valeur;
            ++seen.nombre;
        }
        const bool same = seen.nombre == figures.nombre &&
                          (figures.vide() ||
                           (seen.plusBas == figures.plusBas && seen.plusHaut == figures.plusHaut &&
                            seen.premier == figures.premier && seen.dernier == figures.dernier &&
                            seen.somme == figures.somme));
        check.wrongFigures += same ? 0 : 1;
    }
    check.unaccounted = static_cast<std::int64_t>(samples.size() - next);
    return check;
}

// The newest column's start on the roll's time line against the time elapsed on the monotonic
// clock from the roll's start, relative to that time. The column changed during the slice that
// ended at endNs after the one that ended at previousNs: its start is taken against the middle
// of the two, which a slice's length bounds either way.
double driftPct(const Defilement& roll, std::int64_t startNs, std::int64_t previousNs,
                std::int64_t endNs)
{
    const auto columnNs =
        static_cast<double>(roll.debutColonneNs(roll.colonneRecente()) - roll.t0Ns());
    const double elapsedNs = 0.5 * static_cast<double>(previousNs + endNs) - startNs;
    return 100.0 * (columnNs - elapsedNs) / elapsedNs;
}

void BM_RollDrift(benchmark::State& run)
{
    for (auto _ : run) {
        MonotonicClock monotonic;
        SimulatedConverter converter(SignalSettings{}, kDefaultAccessTime,
                                     std::make_unique<MonotonicClock>());
        EchantillonneurDefilement sampler(converter, monotonic, true);
        Defilement roll;
        const std::int64_t startNs = monotonic.nowNs();
        sampler.demarre(roll, kMsDiv);

        double worstPct = 0.0;
        double lastPct = 0.0;
        bool changedAfterRun = false;
        std::int64_t previousNs = startNs;
        std::int64_t slices = 0;
        while (!changedAfterRun) {
            const std::int64_t column = roll.colonneRecente();
            sampler.tranche(roll, kSliceNs);
            ++slices;
            const std::int64_t endNs = monotonic.nowNs();
            if (roll.colonneRecente() != column && endNs - startNs >= kWorstFromNs) {
                lastPct = driftPct(roll, startNs, previousNs, endNs);
                worstPct = std::abs(lastPct) > std::abs(worstPct) ? lastPct : worstPct;
                changedAfterRun = endNs - startNs >= kRunNs;
            }
            previousNs = endNs;
        }
        const double elapsedS = static_cast<double>(previousNs - startNs) / kNsPerS;

        const SampleCheck check = checkSamples(roll);
        if (check.misplaced != 0 || check.wrongFigures != 0 || check.outOfOrder != 0 ||
            check.unaccounted != 0) {
            const std::string what =
                "of " + std::to_string(check.shown) + " samples shown, " +
                std::to_string(check.misplaced) + " outside their time's column, " +
                std::to_string(check.outOfOrder) + " out of order, " +
                std::to_string(check.unaccounted) + " beyond the columns' counts; " +
                std::to_string(check.wrongFigures) + " columns whose figures are not their own";
            run.SkipWithError(what.c_str());
            return;
        }
        // The screen's time from its oldest column's start to the last slice's end, on the grid
        // of 2/38 ms: the samples the pacing had due in it.
        const double shownNs = static_cast<double>(converter.timeLine()->nowNs() -
                                                   roll.debutColonneNs(roll.colonneAffichee(0)));
        const double dueSamples = shownNs * kSamplesPerMs / kNsPerMs;
        run.counters["drift_pct"] = lastPct;
        run.counters["worst_drift_pct"] = worstPct;
        run.counters["elapsed_s"] = elapsedS;
        run.counters["slices"] = static_cast<double>(slices);
        run.counters["samples_shown"] = static_cast<double>(check.shown);
        run.counters["samples_shown_pct"] = 100.0 * static_cast<double>(check.shown) / dueSamples;
    }
}
BENCHMARK(BM_RollDrift)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

} // namespace
} // namespace torvane
