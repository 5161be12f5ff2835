// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/acquisition/acquisition.h"
#include "core/acquisition/trigger.h"
#include "core/scope_state.h"

#include <cstdint>

namespace torvane {

// The trigger that catches the realistic frame's sine on its way up through the middle of the
// converter's range.
inline constexpr std::int32_t kRealisticTriggerLevel = 64;
inline constexpr Front kRealisticTriggerFront = Front::Montant;

// The frame a converter gives for the simulated converter's default input, a 250 Hz sine of 4 V
// peak to peak on 2.56 V, sampled every 2/38 ms, with Gaussian noise of about one converter
// step on top. The noise is seeded: every run draws the same frame.
SampleBuffer realisticFrame();

// Puts the realistic frame into the state and finds its trigger as the display loop does:
// echantillons, niveauSynchro and debutTrace are set. False when the trigger is not found.
bool acquireRealisticFrame(ScopeState& state);

} // namespace torvane
