// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/acquisition/roll_recorder.h"
#include "core/display/canvas.h"
#include "core/display/voltage_cursors.h"
#include "core/scope_state.h"

namespace torvane {

// The rolling display's picture, drawn whole at each repaint: what a full redraw paints under the
// memorised trace (background, graticule, the time cursors and the voltage cursors), then in each
// screen column a vertical line from its lowest to its highest sample, reaching back to the last
// sample of the column before so that the trace runs on unbroken, with the live trace's not-XOR
// pen, so that it looks as the live trace does. The rows follow the scale and the position as the
// trace does; an empty column draws nothing. Leaves the pen solid, in copy mode and in the live
// trace's colour.
void dessineDefilement(Canvas& canvas, const Defilement& roll, const ScopeState& state,
                       const LignesTension& lignes);

} // namespace torvane
