#include "core/sweep.h"

#include "core/screen.h"
#include "core/trace_mapping.h"

namespace torvane {

void traceBalayage(Canvas& canvas, ScopeState& state) {
    const TraceMapping mapping(state);

    canvas.MoveTo(0, state.trace[0]);
    for (std::int32_t i = 0; i < kTracePoints; ++i) {
        canvas.LineTo(mapping.x(i), state.trace[i]);
        state.trace[i] = mapping.y(i);
        if (state.pause) {
            state.traceMemoire[i] = state.trace[i];
        }
    }

    canvas.pen = Pen{kTraceColour, PenStyle::Solid, PenMode::NotXor};
    canvas.MoveTo(0, state.trace[0]);
    for (std::int32_t i = 0; i < kTracePoints; ++i) {
        canvas.LineTo(mapping.x(i), state.trace[i]);
    }
}

} // namespace torvane
