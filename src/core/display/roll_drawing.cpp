// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/display/roll_drawing.h"

#include "core/display/screen.h"
#include "core/display/trace_mapping.h"

#include <algorithm>

namespace torvane {

void dessineDefilement(Canvas& canvas, const Defilement& roll, const ScopeState& state,
                       const LignesTension& lignes)
{
    dessineSousMemoire(canvas, state, lignes);
    const TraceMapping mapping(state);
    canvas.pen = Pen{kTraceColour, PenStyle::Solid, PenMode::NotXor};
    const ColonneDefilement* avant = nullptr;
    for (std::int32_t x = 0; x < kScreenPx; ++x) {
        const ColonneDefilement& colonne = roll.colonneEcran(x);
        if (colonne.vide()) {
            avant = nullptr;
            continue;
        }
        std::int32_t bas = colonne.plusBas;
        std::int32_t haut = colonne.plusHaut;
        if (avant != nullptr) {
            bas = std::min(bas, avant->dernier);
            haut = std::max(haut, avant->dernier);
        }
        // Rows grow downwards: the highest sample has the smallest row. The line takes in both
        // ends, the end point one past the lowest.
        canvas.MoveTo(x, mapping.row(haut));
        canvas.LineTo(x, mapping.row(bas) + 1);
        avant = &colonne;
    }
    canvas.pen = Pen{kTraceColour, PenStyle::Solid, PenMode::Copy};
}

} // namespace torvane
