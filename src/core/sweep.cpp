#include "core/sweep.h"

#include "core/screen.h"
#include "core/trace_mapping.h"

#include <algorithm>

namespace torvane {

void traceBalayage(Canvas& canvas, ScopeState& state)
{
    const TraceMapping mapping(state);
    const auto nextRow = [&state, &mapping](std::int32_t i) {
        state.trace[i] = mapping.y(i);
        if (state.pause) {
            state.traceMemoire[i] = state.trace[i];
        }
    };
    // Columns never decrease along a trace, so past the first point right of the screen every
    // segment lies wholly right of it and draws nothing: at the default time base that is three
    // points in four. Only the segment that leaves the screen is drawn.
    constexpr std::int32_t kLastPoint = kTracePoints - 1;
    const std::int32_t drawn = std::min(kLastPoint, mapping.firstPointFrom(canvas.width())) + 1;

    canvas.MoveTo(0, state.trace[0]);
    std::int32_t i = 0;
    for (; i < drawn; ++i) {
        canvas.LineTo(mapping.x(i), state.trace[i]);
        nextRow(i);
    }
    for (; i < kTracePoints; ++i) {
        nextRow(i);
    }

    canvas.pen = Pen{kTraceColour, PenStyle::Solid, PenMode::NotXor};
    canvas.MoveTo(0, state.trace[0]);
    for (i = 0; i < drawn; ++i) {
        canvas.LineTo(mapping.x(i), state.trace[i]);
    }
    // Where the whole polyline would have left the current position.
    canvas.MoveTo(mapping.x(kLastPoint), state.trace[kLastPoint]);
}

} // namespace torvane
