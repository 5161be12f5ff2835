// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/display/voltage_cursors.h"

#include "core/display/trace_mapping.h"

#include <cstdlib>

namespace torvane {

namespace {

// Converts cursor levels to rows and back through TraceMapping, the trace's own scale, and draws
// the two lines. lignesDesCurseurs fixes the rows from the state; lignesTension then paints from
// those rows alone, so the same lines can go on any canvas.
void horizontalLine(Canvas& canvas, std::int32_t y, Rgb colour, PenStyle style)
{
    canvas.pen.color = colour;
    canvas.pen.mode = PenMode::Copy;
    canvas.pen.style = style;
    canvas.MoveTo(0, y);
    canvas.LineTo(canvas.width(), y);
    // Only the style is put back: the line's colour and copy mode stay in the pen, so a caller
    // that needs its former pen must save it.
    canvas.pen.style = PenStyle::Solid;
}

} // namespace

std::int32_t ligneDuNiveauTension(std::int32_t niveau, const ScopeState& state)
{
    return TraceMapping(state).row(niveau);
}

std::int32_t niveauDeLaLigne(std::int32_t y, const ScopeState& state)
{
    // Rows fall as levels rise, but not one for one (196 rows for 128 levels at 1 V a division,
    // 6 or 7 levels a row at 10): the nearest is found among all of them.
    const TraceMapping mapping(state);
    std::int32_t nearest = kLowestCursorLevel;
    std::int64_t nearestDistance = std::llabs(std::int64_t{mapping.row(nearest)} - y);
    for (std::int32_t niveau = kLowestCursorLevel + 1; niveau <= kHighestValue; ++niveau) {
        const std::int64_t distance = std::llabs(std::int64_t{mapping.row(niveau)} - y);
        // Strict, so that the lower of two equally near levels stays. With calibre 10 and
        // positionZero 200, levels 0 to 6 all fall on row 200 (6 × 196 div 128 div 10 = 0), and y
        // = 200 gives 0.
        if (distance < nearestDistance) {
            nearest = niveau;
            nearestDistance = distance;
        }
    }
    return nearest;
}

void ligneV1(Canvas& canvas, std::int32_t y)
{
    horizontalLine(canvas, y, kCursorV1Colour, PenStyle::ShortDash);
}

void ligneV2(Canvas& canvas, std::int32_t y)
{
    horizontalLine(canvas, y, kCursorV2Colour, PenStyle::FineDot);
}

LignesTension lignesDesCurseurs(const VoltageCursors& cursors, const ScopeState& state)
{
    if (!cursors.shown) {
        return {};
    }
    return {.shown = true,
            .ligneV1 = ligneDuNiveauTension(cursors.niveauV1, state),
            .ligneV2 = ligneDuNiveauTension(cursors.niveauV2, state)};
}

void lignesTension(Canvas& canvas, const LignesTension& lignes)
{
    if (!lignes.shown) {
        return;
    }
    ligneV1(canvas, lignes.ligneV1);
    ligneV2(canvas, lignes.ligneV2);
}

} // namespace torvane
