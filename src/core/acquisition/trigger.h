// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/scope_state.h"
#include "core/text/number_format.h"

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

// What makes a sample the trigger.
// - Franchissement: the level is reached from the far side of the edge, `previous < level <=
//   sample` on a rising edge and `previous > level >= sample` on a falling one, so that a signal
//   that jumps over the level between two samples triggers too.
// - EgaliteStricte: the classic rule, a sample equal to the level and strictly above (rising) or
//   below (falling) the one before it; a level passed between two samples does not trigger.
enum class Regle { Franchissement, EgaliteStricte };

// What becomes of a frame that does not trigger.
// - Auto: it is drawn all the same, from the end of the window.
// - Normal: it is not drawn; the last frame that triggered stays on the screen.
// - Monocoup: as Normal until a frame triggers; that one is drawn and the display freezes.
// - Defilement: no frame and no trigger: the rolling display of slow signals, samples taken
//   continuously and drawn as they come in at the screen's right edge.
enum class ModeSynchro { Auto, Normal, Monocoup, Defilement };

// What a sweep does with a frame just acquired, under the mode: whether it is drawn, whether the
// display freezes on it, and whether the scope is left waiting for a trigger. A forced frame
// (the "Forcer" button) counts as triggered. The rolling display has no frames to ask about.
struct SuiteDeTrame {
    bool affiche;
    bool fige;
    bool attente;
};
SuiteDeTrame suiteDeTrame(ModeSynchro mode, bool declenche, bool force);

// The widest noise rejection: 25 steps, 1.00 V.
inline constexpr std::int32_t kHysteresisMax = 25;
// The trigger's position on the screen, in percent of its width from the left edge.
inline constexpr std::int32_t kPositionMax = 90;

// How the trigger is searched, beside its level.
struct Synchro {
    Front front = kFrontAuDemarrage;
    Regle regle = Regle::Franchissement;
    // Noise rejection, in converter steps (0..kHysteresisMax), for Franchissement only: a rising
    // edge counts once a sample has been below level − hysteresis since the last trigger, a
    // falling one once a sample has been above level + hysteresis. 0 is the plain crossing.
    std::int32_t hysteresis = 0;
    // Where the trigger sample stands on the screen, in percent (0..kPositionMax).
    std::int32_t position = 0;
};

// The samples drawn left of the trigger at that position and time base: the trigger's column
// times the samples a column holds. On the time bases that spread a sample over several columns,
// the trigger's column is rounded down to a sample's.
std::int32_t echantillonsAvant(std::int32_t position, std::int32_t baseTemps);

// The screen column the trigger sample is drawn in at that position and time base.
std::int32_t colonneDeclenchement(std::int32_t position, std::int32_t baseTemps);

// The index of the first sample of echantillons that meets the rule, among the indexes avant + 1
// up to avant + kTriggerWindow or the last sample given, whichever comes first; nothing when none
// does. Samples after the window are never looked at; those before it arm the noise rejection.
std::optional<std::int32_t> chercheDeclenchement(std::span<const std::int32_t> echantillons,
                                                 std::int32_t niveauSynchro, const Synchro& synchro,
                                                 std::int32_t avant = 0);

// Where a frame's trace starts: the trigger's index less the samples drawn before it; the last
// index of the window less those when nothing triggers, which is kTriggerWindow at every position.
struct DebutTrace {
    std::int32_t debutTrace;
    bool declenche; // a sample met the rule
};

DebutTrace chercheDebutTrace(const SampleBuffer& echantillons, std::int32_t niveauSynchro,
                             const Synchro& synchro, std::int32_t baseTemps);

// The level halfway between the frame's highest and lowest samples, to the nearest step (a half
// step up): "Niveau au milieu".
std::int32_t niveauAuMilieu(Frame trame);

// The level in volts with two decimals, as Panel8 shows it ("1,00" for level 25 under French
// settings). Any level a strip drag can produce is shown exactly, far beyond 0..128.
std::string niveauEnVolts(std::int32_t niveauSynchro, const NumberFormat& format);

} // namespace torvane
