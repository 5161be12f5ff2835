// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/display/sweep.h"

#include "core/display/screen.h"
#include "core/display/trace_mapping.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

namespace torvane {

namespace {

constexpr std::int32_t kLastPoint = kTracePoints - 1;
using ColumnBuffer = std::array<std::int32_t, kTracePoints>;

// The columns of the points a pass draws. Columns never decrease along a trace, so past the first
// point right of the screen every segment lies wholly right of it and draws nothing: at the
// default time base that is three points in four. Only the segment that leaves the screen is
// drawn.
std::span<const std::int32_t> drawnColumns(const TraceMapping& mapping, const Canvas& canvas,
                                           ColumnBuffer& buffer)
{
    const auto drawn =
        static_cast<std::size_t>(std::min(kLastPoint, mapping.firstPointFrom(canvas.width())) + 1);
    const std::span<std::int32_t> columns(buffer.data(), drawn);
    mapping.fillColumns(columns);
    return columns;
}

// The polyline of the rows that `trace` holds, with the pen as the canvas holds it.
void retrace(Canvas& canvas, const ScopeState& state, std::span<const std::int32_t> columns)
{
    canvas.MoveTo(0, state.trace[0]);
    canvas.PolylineTo(columns, std::span(state.trace.data(), columns.size()));
}

// The new rows into `trace`, and into traceMemoire while `pause` is set, then the second pass:
// the new polyline with the solid not-XOR pen in the trace colour. `pause` is read once for all
// the points: no handler runs during a pass, so nothing can change it. A reference trace loaded
// during the pause stays the memorised trace until the next one.
void dessineNouvelleTrace(Canvas& canvas, ScopeState& state, const TraceMapping& mapping,
                          std::span<const std::int32_t> columns)
{
    const std::span<std::int32_t> rows(state.trace.data(), kTracePoints);
    mapping.fillRows(rows);
    if (state.pause && !state.referenceChargee) {
        std::copy(rows.begin(), rows.end(), state.traceMemoire.begin());
        state.pointsMemoire = kSampleBufferEntries;
    }
    canvas.pen = Pen{kTraceColour, PenStyle::Solid, PenMode::NotXor};
    canvas.MoveTo(0, rows[0]);
    canvas.PolylineTo(columns, rows.first(columns.size()));
    // Where the whole polyline would have left the current position.
    canvas.MoveTo(mapping.x(kLastPoint), rows[kLastPoint]);
}

} // namespace

void repasseTrace(Canvas& canvas, const ScopeState& state)
{
    const TraceMapping mapping(state);
    ColumnBuffer columnBuffer;
    retrace(canvas, state, drawnColumns(mapping, canvas, columnBuffer));
}

void dessineTrace(Canvas& canvas, ScopeState& state)
{
    const TraceMapping mapping(state);
    ColumnBuffer columnBuffer;
    const std::span<const std::int32_t> columns = drawnColumns(mapping, canvas, columnBuffer);
    // First pass: the polyline of the last sweep's rows, then the new rows. Point by point, each
    // stroke reads its row before it is replaced, no stroke reads a new row and no row depends on
    // the picture, so drawing the whole polyline first leaves the same pixels and rows.
    retrace(canvas, state, columns);
    dessineNouvelleTrace(canvas, state, mapping, columns);
}

void dessineTraceSurEcranVide(Canvas& canvas, ScopeState& state)
{
    const TraceMapping mapping(state);
    ColumnBuffer columnBuffer;
    dessineNouvelleTrace(canvas, state, mapping, drawnColumns(mapping, canvas, columnBuffer));
}

void effaceTrace(Canvas& canvas, const ScopeState& state)
{
    if (canvas.pen.mode == PenMode::NotXor) {
        repasseTrace(canvas, state);
    }
}

} // namespace torvane
