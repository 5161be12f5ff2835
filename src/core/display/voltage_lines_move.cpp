// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/display/voltage_lines_move.h"

#include "core/display/screen.h"
#include "core/display/sweep.h"

#include <cstddef>

namespace torvane {

// Moves the lines by comparison: two scratch canvases are painted with the old and the new lines,
// and where they differ the new pixel replaces the old one on the screen. The live trace must be
// off meanwhile, as pixels it inverts would not match the old picture.
void deplaceLignesTension(Canvas& canvas, const ScopeState& state, const LignesTension& avant,
                          const LignesTension& apres)
{
    const Pen pen = canvas.pen;
    const Point position = canvas.penPos();
    const bool traceDessinee = pen.mode == PenMode::NotXor;
    if (traceDessinee) {
        // The pen of the last sweep's second pass: its trace drawn once more goes.
        canvas.pen = Pen{kTraceColour, PenStyle::Solid, PenMode::NotXor};
        repasseTrace(canvas, state);
    }

    Canvas ancien(canvas.width(), canvas.height());
    Canvas nouveau(canvas.width(), canvas.height());
    dessineSousMemoire(ancien, state, avant);
    dessineSousMemoire(nouveau, state, apres);
    const auto pixels =
        static_cast<std::size_t>(canvas.width()) * static_cast<std::size_t>(canvas.height());
    Rgb* const picture = canvas.bits();
    for (std::size_t i = 0; i < pixels; ++i) {
        if (ancien.bits()[i] != nouveau.bits()[i] && picture[i] == ancien.bits()[i]) {
            picture[i] = nouveau.bits()[i];
        }
    }

    if (traceDessinee) {
        // Relies on the not-XOR pen set above, so it must run before the caller's pen is restored.
        repasseTrace(canvas, state);
    }
    canvas.pen = pen;
    canvas.MoveTo(position.x, position.y);
}

} // namespace torvane
