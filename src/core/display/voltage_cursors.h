// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/display/canvas.h"
#include "core/frame_units.h"
#include "core/scope_state.h"

#include <cstdint>

namespace torvane {

// The voltage cursors are set in converter steps of 0.04 V, from 0 to kHighestValue.
inline constexpr std::int32_t kLowestCursorLevel = 0;

inline constexpr Rgb kCursorV1Colour = rgb(255, 0, 255);
inline constexpr Rgb kCursorV2Colour = rgb(255, 128, 0);

// The two horizontal cursors V1 and V2 of the measurement window. They hold a level, not a row,
// so that a change of scale or position moves them with the trace.
struct VoltageCursors {
    bool shown = false;
    std::int32_t niveauV1 = 25;  // 1.00 V
    std::int32_t niveauV2 = 100; // 4.00 V
};

// The screen row of a level: the row the trace draws a sample of that level on, with the state's
// calibre and positionZero. It may lie above the screen (5.12 V at 1 V a division).
std::int32_t ligneDuNiveauTension(std::int32_t niveau, const ScopeState& state);

// The level of kLowestCursorLevel..kHighestValue whose row lies nearest row y, the lower
// one of two as near: the level a click on row y sets.
std::int32_t niveauDeLaLigne(std::int32_t y, const ScopeState& state);

// The line of cursor V1 across the whole row y: magenta, in dashes of 8. Leaves the pen solid.
void ligneV1(Canvas& canvas, std::int32_t y);

// The line of cursor V2 across the whole row y: orange, in dots of 1. Leaves the pen solid.
void ligneV2(Canvas& canvas, std::int32_t y);

// Where the two lines stand on the screen: the rows of the cursors' levels with a scale and a
// position, and whether they are drawn at all.
struct LignesTension {
    bool shown = false;
    std::int32_t ligneV1 = 0;
    std::int32_t ligneV2 = 0;
    friend bool operator==(const LignesTension&, const LignesTension&) = default;
};

// The rows of the cursors' levels with the state's calibre and positionZero; none when they are
// hidden, so that hidden lines stand in the same place at every scale and position.
LignesTension lignesDesCurseurs(const VoltageCursors& cursors, const ScopeState& state);

// Both lines at their rows, V2 over V1, when they are shown; nothing otherwise.
void lignesTension(Canvas& canvas, const LignesTension& lignes);

} // namespace torvane
