// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/scope_state.h"
#include "core/text/number_format.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace torvane {

// The edge the trigger waits for. Panel9 shows it as an arrow: "h" is the up arrow and "i" the
// down arrow in the symbol font.
enum class Front { Montant, Descendant };

inline constexpr Front kFrontAuDemarrage = Front::Descendant;

// The edge after one click on the edge panel.
Front basculeFront(Front front);

// The edge panel's caption: "h" for a rising edge, "i" for a falling one.
std::string_view legendeFront(Front front);

// The first index i in 1..kTriggerWindow whose sample equals niveauSynchro and is strictly above
// (rising) or below (falling) the sample before it; kTriggerWindow when none is. Only exact
// equality counts: a level passed between two samples does not trigger, and within a run of equal
// samples only the first can. Samples after kTriggerWindow are never looked at.
std::int32_t chercheDebutTrace(const SampleBuffer& echantillons, std::int32_t niveauSynchro,
                               Front front);

// The same search over the samples given, which may be fewer than a frame holds: indexes 1 up to
// kTriggerWindow or the last sample given, whichever comes first. Nothing when none matches.
std::optional<std::int32_t> chercheDeclenchement(std::span<const std::int32_t> echantillons,
                                                 std::int32_t niveauSynchro, Front front);

// The level in volts with two decimals, as Panel8 shows it ("1,00" for level 25 under French
// settings). Any level a strip drag can produce is shown exactly, far beyond 0..128.
std::string niveauEnVolts(std::int32_t niveauSynchro, const NumberFormat& format);

} // namespace torvane
