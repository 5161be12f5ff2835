// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/acquisition/trigger.h"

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

bool atteintSurLeFront(std::int32_t sample, std::int32_t previous, Front front)
{
    return front == Front::Montant ? sample > previous : sample < previous;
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

std::int32_t chercheDebutTrace(const SampleBuffer& echantillons, std::int32_t niveauSynchro,
                               Front front)
{
    const auto candidates = std::span(echantillons).first(kTriggerWindow + 1);
    return chercheDeclenchement(candidates, niveauSynchro, front).value_or(kTriggerWindow);
}

std::optional<std::int32_t> chercheDeclenchement(std::span<const std::int32_t> echantillons,
                                                 std::int32_t niveauSynchro, Front front)
{
    if (echantillons.empty()) {
        return std::nullopt;
    }
    const auto last = static_cast<std::int32_t>(
        std::min(echantillons.size() - 1, static_cast<std::size_t>(kTriggerWindow)));
    std::int32_t previous = echantillons[0];
    for (std::int32_t i = 1; i <= last; ++i) {
        const std::int32_t sample = echantillons[static_cast<std::size_t>(i)];
        if (sample == niveauSynchro && atteintSurLeFront(sample, previous, front)) {
            return i;
        }
        previous = sample;
    }
    return std::nullopt;
}

std::string niveauEnVolts(std::int32_t niveauSynchro, const NumberFormat& format)
{
    const std::int64_t scaled = std::int64_t{niveauSynchro} * kLevelToScaledUnits;
    return FormatFloat(kVoltsPicture, static_cast<long double>(scaled) * kVoltsPerScaledUnit,
                       format);
}

} // namespace torvane
