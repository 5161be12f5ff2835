// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/display/canvas.h"
#include "core/display/voltage_cursors.h"
#include "core/scope_state.h"

namespace torvane {

// Moves the voltage cursors' lines on the screen from the rows `avant` to other rows `apres`, and
// changes nothing else of the picture: a change of scale or position then leaves on the screen
// what it leaves with the lines hidden, and no trace copied faintly by a full redraw.
//
// The picture is taken as a full redraw (dessineFond) left it with the lines at `avant`, and the
// sweeps and handlers since drew on it. Each pixel that still shows what that redraw painted under
// the memorised trace takes what it would paint there with the lines at `apres`; a pixel painted
// over since (the memorised trace, a trace copied in copy mode) stays as it is. When the pen is in
// not-XOR mode a sweep has drawn the live trace since the redraw: it is taken off first and drawn
// back after, so that the next sweep erases it as usual. Leaves the pen and its position as it
// found them.
void deplaceLignesTension(Canvas& canvas, const ScopeState& state, const LignesTension& avant,
                          const LignesTension& apres);

} // namespace torvane
