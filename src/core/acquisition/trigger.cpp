// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/acquisition/trigger.h"

#include "core/acquisition/time_base.h"
#include "core/frame_units.h"
#include "core/scope_state.h"

#include <algorithm>
#include <cstddef>

namespace torvane {

namespace {

// A level is shown as (level × 5) × 0.008 V rather than level × 0.04 V: the two-step product is
// what fixes the last digit of the readout. The product is taken in 64 bits because a drag far
// above the strip gives levels whose fivefold does not fit 32 bits.
constexpr std::int64_t kLevelToScaledUnits = 5;
constexpr long double kVoltsPerScaledUnit = 0.008L;
constexpr std::string_view kVoltsPicture = "#,#0.00";

// The caller keeps first at 1 or more, as each sample is compared with the one before, and last
// inside the span. For level 64 on a rising edge, 63 then 64 triggers; 63 then 65 does not, nor
// does 64 then 64.
std::optional<std::int32_t> chercheEgalite(std::span<const std::int32_t> echantillons,
                                           std::int32_t niveau, Front front, std::size_t first,
                                           std::size_t last)
{
    for (std::size_t i = first; i <= last; ++i) {
        const std::int32_t sample = echantillons[i];
        const std::int32_t previous = echantillons[i - 1];
        const bool surLeFront = front == Front::Montant ? sample > previous : sample < previous;
        if (sample == niveau && surLeFront) {
            return static_cast<std::int32_t>(i);
        }
    }
    return std::nullopt;
}

// A Schmitt trigger run from the frame's first sample: a sample beyond the rejection band arms
// it, a crossing while armed triggers and disarms it. The first trigger inside the window wins;
// those before it only disarm. In 64 bits: a dragged level may lie anywhere in 32.
std::optional<std::int32_t> chercheFranchissement(std::span<const std::int32_t> echantillons,
                                                  std::int32_t niveau, const Synchro& synchro,
                                                  std::size_t first, std::size_t last)
{
    const bool montant = synchro.front == Front::Montant;
    const std::int64_t level = niveau;
    // With level 64 and hysteresis 5 on a rising edge the band ends at 59. In 58, 63, 64, 62, 65
    // the 58 arms and the 64 at index 2 triggers; if that is before the window, the 65 does not
    // trigger, because 62 has not armed it again.
    const std::int64_t band = montant ? level - synchro.hysteresis : level + synchro.hysteresis;
    const auto arms = [&](std::int64_t sample) { return montant ? sample < band : sample > band; };
    const auto crosses = [&](std::int64_t previous, std::int64_t sample) {
        return montant ? previous < level && level <= sample : previous > level && level >= sample;
    };
    bool armed = arms(echantillons[0]);
    for (std::size_t i = 1; i <= last; ++i) {
        const std::int32_t sample = echantillons[i];
        if (armed && crosses(echantillons[i - 1], sample)) {
            if (i >= first) {
                return static_cast<std::int32_t>(i);
            }
            armed = false;
        }
        // Once armed, it stays so through samples inside the band, so a slow edge still triggers.
        // With hysteresis 0 each sample short of the level arms, which leaves the plain crossing.
        armed = armed || arms(sample);
    }
    return std::nullopt;
}

} // namespace

Front basculeFront(Front front)
{
    return front == Front::Descendant ? Front::Montant : Front::Descendant;
}

std::string_view legendeFront(Front front)
{
    return front == Front::Montant ? "h" : "i";
}

// Auto and Defilement ignore both flags. In the other modes a frame is either drawn or leaves the
// scope waiting, never both, and only Monocoup freezes, on a frame it draws.
SuiteDeTrame suiteDeTrame(ModeSynchro mode, bool declenche, bool force)
{
    if (mode == ModeSynchro::Auto || mode == ModeSynchro::Defilement) {
        return {.affiche = true, .fige = false, .attente = false};
    }
    const bool retenue = declenche || force;
    return {
        .affiche = retenue, .fige = retenue && mode == ModeSynchro::Monocoup, .attente = !retenue};
}

// Column 190 stands for 760 samples at step 1, four to a column, but for 47 at step 5, where each
// sample takes four columns. A baseTemps outside the table throws from timeBase.
std::int32_t echantillonsAvant(std::int32_t position, std::int32_t baseTemps)
{
    const std::int32_t colonne = position * kScreenPx / static_cast<std::int32_t>(kPercent);
    const std::int32_t zoom = timeBase(baseTemps).zoom;
    return isExpanded(baseTemps) ? colonne / zoom : colonne * zoom;
}

// Goes back through echantillonsAvant so that its rounding is kept: at step 5, column 190 becomes
// 47 samples and then column 188.
std::int32_t colonneDeclenchement(std::int32_t position, std::int32_t baseTemps)
{
    const std::int32_t avant = echantillonsAvant(position, baseTemps);
    const std::int32_t zoom = timeBase(baseTemps).zoom;
    return isExpanded(baseTemps) ? avant * zoom : avant / zoom;
}

std::optional<std::int32_t> chercheDeclenchement(std::span<const std::int32_t> echantillons,
                                                 std::int32_t niveauSynchro, const Synchro& synchro,
                                                 std::int32_t avant)
{
    // Sample avant itself cannot trigger, but it serves as the predecessor of the first candidate.
    // avant must not be negative.
    const auto first = static_cast<std::size_t>(avant) + 1;
    // This also turns away an empty span, which chercheFranchissement relies on when it reads
    // sample 0.
    if (echantillons.size() <= first) {
        return std::nullopt;
    }
    const std::size_t last =
        std::min(echantillons.size() - 1, static_cast<std::size_t>(avant) + kTriggerWindow);
    if (synchro.regle == Regle::EgaliteStricte) {
        return chercheEgalite(echantillons, niveauSynchro, synchro.front, first, last);
    }
    return chercheFranchissement(echantillons, niveauSynchro, synchro, first, last);
}

DebutTrace chercheDebutTrace(const SampleBuffer& echantillons, std::int32_t niveauSynchro,
                             const Synchro& synchro, std::int32_t baseTemps)
{
    const std::int32_t avant = echantillonsAvant(synchro.position, baseTemps);
    const auto candidates = std::span(echantillons).first(kSamplesPerFrame);
    const std::optional<std::int32_t> trouve =
        chercheDeclenchement(candidates, niveauSynchro, synchro, avant);
    // A trigger found lies in the window, so debutTrace runs from 1 to kTriggerWindow: with 760
    // samples before it, a trigger at index 761 gives 1.
    return {.debutTrace = trouve.value_or(avant + kTriggerWindow) - avant,
            .declenche = trouve.has_value()};
}

std::int32_t niveauAuMilieu(Frame trame)
{
    const auto [lowest, highest] = std::minmax_element(trame.begin(), trame.end());
    // The frame must hold at least one sample, or the iterators point at nothing. Adding 1 before
    // halving rounds a half up: 10 and 13 give 12, 10 and 12 give 11.
    return (*lowest + *highest + 1) / 2;
}

std::string niveauEnVolts(std::int32_t niveauSynchro, const NumberFormat& format)
{
    // Level 33 becomes 165 units, shown as 1.32 V.
    const std::int64_t scaled = std::int64_t{niveauSynchro} * kLevelToScaledUnits;
    return FormatFloat(kVoltsPicture, static_cast<long double>(scaled) * kVoltsPerScaledUnit,
                       format);
}

} // namespace torvane
