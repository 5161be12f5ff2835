// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/display/screen.h"

#include "core/display/trace_mapping.h"

#include <algorithm>
#include <array>

namespace torvane {

namespace {

// Graticule lines stand at every whole division inside the screen, 38 to 342; the edges carry none.
constexpr int kGraticuleLines = (kScreenPx - 1) / kDivisionPx;
constexpr int kCentreLine = 5;
constexpr int kCentrePx = kCentreLine * kDivisionPx;

// Ticks every 8 pixels from 5, not a fifth of a division; each covers 188..191 across its line.
constexpr int kFirstTickPx = 5;
constexpr int kTickStepPx = 8;
constexpr int kTickStartPx = kCentrePx - 2;
constexpr int kTickEndPx = kCentrePx + 2;

// The last entry of traceMemoire: the memorised polyline stops there, since every later point
// would lie right of the screen at any time base.
constexpr std::int32_t kLastMemorisedPoint =
    static_cast<std::int32_t>(std::tuple_size_v<decltype(ScopeState::traceMemoire)>) - 1;

// The trigger's mark: lime, as the level's marker on the strip.
constexpr Rgb kTriggerMarkColour = kLime;
constexpr std::int32_t kTriggerMarkHalfWidth = 3;

void cursorLine(Canvas& canvas, std::int32_t x, Rgb colour, PenStyle style)
{
    canvas.pen.color = colour;
    canvas.pen.mode = PenMode::Copy;
    canvas.pen.style = style;
    canvas.MoveTo(x, 0);
    canvas.LineTo(x, canvas.height());
    canvas.pen.style = PenStyle::Solid;
}

} // namespace

void dessineFond(Canvas& canvas, const ScopeState& state, const VoltageCursors& voltageCursors)
{
    dessineSousMemoire(canvas, state, lignesDesCurseurs(voltageCursors, state));
    dessineMemoire(canvas, state);
}

void dessineRepereDeclenchement(Canvas& canvas, std::int32_t colonne)
{
    canvas.pen = Pen{kTriggerMarkColour, PenStyle::Solid, PenMode::Copy};
    // Each row one pixel narrower on either side, down to the tip: 7, 5, 3 then 1 pixel wide.
    for (std::int32_t row = 0; row <= kTriggerMarkHalfWidth; ++row) {
        const std::int32_t halfWidth = kTriggerMarkHalfWidth - row;
        canvas.MoveTo(colonne - halfWidth, row);
        canvas.LineTo(colonne + halfWidth + 1, row);
    }
    canvas.pen.color = kTraceColour;
}

void dessineSousMemoire(Canvas& canvas, const ScopeState& state, const LignesTension& lignes)
{
    canvas.brush.color = kBackground;
    canvas.FillRect(0, 0, canvas.width(), canvas.height());
    grille(canvas);
    ligneT1(canvas, state.curseurT1);
    ligneT2(canvas, state.curseurT2);
    lignesTension(canvas, lignes);
}

void grille(Canvas& canvas)
{
    canvas.pen.style = PenStyle::Solid;
    canvas.pen.mode = PenMode::Copy;
    for (int i = 1; i <= kGraticuleLines; ++i) {
        canvas.pen.style = i == kCentreLine ? PenStyle::Solid : PenStyle::Dot;
        canvas.pen.color = kGraticule;
        const int a = kDivisionPx * i;
        canvas.MoveTo(0, a);
        canvas.LineTo(canvas.width(), a);
        canvas.MoveTo(a, 0);
        canvas.LineTo(a, canvas.height());
    }

    canvas.pen = Pen{kBlack, PenStyle::Solid, PenMode::Copy};
    for (int x = kFirstTickPx; x < canvas.width(); x += kTickStepPx) {
        canvas.MoveTo(x, kTickStartPx);
        canvas.LineTo(x, kTickEndPx);
    }
    for (int y = kFirstTickPx; y < canvas.height(); y += kTickStepPx) {
        canvas.MoveTo(kTickStartPx, y);
        canvas.LineTo(kTickEndPx, y);
    }
}

void ligneT1(Canvas& canvas, std::int32_t x)
{
    cursorLine(canvas, x, kRed, PenStyle::Dash);
}

void ligneT2(Canvas& canvas, std::int32_t x)
{
    cursorLine(canvas, x, kYellow, PenStyle::Dot);
}

void dessineMemoire(Canvas& canvas, const ScopeState& state)
{
    const TraceMapping mapping(state);
    const auto points = static_cast<std::int32_t>(static_cast<std::uint32_t>(state.zoom) *
                                                  static_cast<std::uint32_t>(kTracePoints - 1));
    const std::int32_t last = std::min({points, state.pointsMemoire - 1, kLastMemorisedPoint});

    canvas.pen.color = kMemoryColour;
    canvas.MoveTo(0, state.traceMemoire[0]);
    for (std::int32_t i = 0; i <= last; ++i) {
        canvas.LineTo(mapping.x(i), state.traceMemoire[i]);
    }
    // The polyline leaves out its last point. A reference trace shorter than the array may end
    // on the screen, and ends on its last sample; the others end far right of it.
    if (last >= 0 && state.pointsMemoire < kSampleBufferEntries) {
        canvas.LineTo(mapping.x(last) + 1, state.traceMemoire[static_cast<std::size_t>(last)]);
    }
    canvas.pen.color = kTraceColour;
}

} // namespace torvane
