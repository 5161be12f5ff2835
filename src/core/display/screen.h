// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/display/canvas.h"
#include "core/display/voltage_cursors.h"
#include "core/scope_state.h"

#include <cstdint>

namespace torvane {

inline constexpr Rgb kBackground = rgb(3, 166, 167);
inline constexpr Rgb kGraticule = rgb(3, 134, 190);
inline constexpr Rgb kTraceColour = rgb(0, 162, 165);
inline constexpr Rgb kMemoryColour = rgb(10, 22, 15);

// The full redraw of the screen: background, graticule with its tick marks, the T1 then the T2
// cursor line, the V1 then the V2 cursor line while the voltage cursors are shown, then the
// memorised trace, in that stacking order. It leaves the pen solid, in copy mode and in the live
// trace's colour, and the brush in the background colour: the next sweep's first pass then paints
// the previous trace opaquely instead of erasing it.
void dessineFond(Canvas& canvas, const ScopeState& state,
                 const VoltageCursors& voltageCursors = {});

// The trigger's mark, drawn over the full redraw while the trigger stands right of the left edge:
// a lime triangle pointing down at the top of the screen, its tip on the trigger sample's column.
// Leaves the pen as dessineFond leaves it.
void dessineRepereDeclenchement(Canvas& canvas, std::int32_t colonne);

// What dessineFond paints under the memorised trace: background, graticule with its tick marks,
// the T1 then the T2 cursor line, then the voltage cursors' lines at their rows when shown.
// Leaves the pen solid and in copy mode, the brush in the background colour.
void dessineSousMemoire(Canvas& canvas, const ScopeState& state, const LignesTension& lignes);

// The graticule, dotted except the solid centre lines, and the black tick marks across the centre
// lines. Leaves the pen black, solid, in copy mode.
void grille(Canvas& canvas);

// The line of cursor T1 down the whole column x: red, dashed, opaque. Leaves the pen solid.
void ligneT1(Canvas& canvas, std::int32_t x);

// The line of cursor T2 down the whole column x: yellow, dotted, opaque. Leaves the pen solid.
void ligneT2(Canvas& canvas, std::int32_t x);

// The memorised trace at the current time base, in the pen's current width, style and mode, which
// is copy mode from a full redraw and not-XOR after a sweep: its pointsMemoire points, through the
// last one. Leaves the pen in the live trace's colour.
void dessineMemoire(Canvas& canvas, const ScopeState& state);

} // namespace torvane
