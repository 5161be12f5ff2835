// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/display/canvas.h"
#include "core/scope_state.h"

namespace torvane {

// The two drawing passes of one sweep, one turn of the display loop, once the frame is acquired
// and the trigger found.
//
// First pass: retraces the polyline of the rows that `trace` holds from the last sweep, with the
// pen exactly as the canvas holds it, and replaces each row by the new one as it goes, copying it
// into traceMemoire at each point while `pause` is set, unless a reference trace was loaded during
// the pause (referenceChargee). In not-XOR mode the retrace erases the last trace; after a full
// redraw (copy mode) it paints it opaquely in the trace colour.
// Second pass: draws the new rows with the solid not-XOR pen in the trace colour, left set, and
// leaves the current position at the last point.
//
// Each pass has kTracePoints points: the loop fixes its point count as zoom × 1600 + 1 when it
// starts, before any control can have changed zoom from 1.
void dessineTrace(Canvas& canvas, ScopeState& state);

// The second pass alone, with the rows computed and kept as the first pass keeps them: the trace
// drawn on a screen that shows none, where there is nothing to retrace.
void dessineTraceSurEcranVide(Canvas& canvas, ScopeState& state);

// Takes the last sweep's trace off the screen, leaving it without a trace: where the trace was
// drawn with the not-XOR pen, retraced once; after a full redraw, which left no trace on the
// picture and the pen in copy mode, nothing.
void effaceTrace(Canvas& canvas, const ScopeState& state);

// One pass over the polyline of the rows that `trace` holds, as the first pass draws it, with the
// pen exactly as the canvas holds it: with the sweep's not-XOR pen, over the picture as the last
// sweep left it, it takes the trace off, and a second time puts it back.
void repasseTrace(Canvas& canvas, const ScopeState& state);

} // namespace torvane
