// SPDX-License-Identifier: GPL-3.0-or-later
// One sweep's drawing at each time base: the project's canvas against QPainter doing the same
// work on a QImage, side by side in the same run.
#include "bench_support.h"
#include "core/acquisition/time_base.h"
#include "core/display/canvas.h"
#include "core/display/screen.h"
#include "core/display/sweep.h"
#include "core/display/trace_mapping.h"
#include "core/scope_state.h"
#include "realistic_frame.h"

#include <cstdint>
#include <cstring>

#include <QImage>
#include <QPainter>
#include <QPen>
#include <QPolygon>

#include <benchmark/benchmark.h>

namespace torvane {
namespace {

// The screen as the display loop finds it at a sweep of the running scope: the realistic frame
// acquired and triggered, the screen redrawn, and one sweep drawn since, so that the pen is in
// not-XOR mode and the trace on the screen is the one the next sweep erases.
struct SweepScene {
    explicit SweepScene(std::int32_t baseTemps)
        : canvas(kScreenPx, kScreenPx)
    {
        state.resetToDefaults();
        const TimeBase& base = timeBase(baseTemps);
        state.baseTemps = base.baseTemps;
        state.zoom = base.zoom;
        state.msDiv = base.msDiv;
        triggered = acquireRealisticFrame(state);
        dessineFond(canvas, state);
        dessineTrace(canvas, state);
    }

    ScopeState state;
    Canvas canvas;
    bool triggered;
};

void BM_SweepCanvas(benchmark::State& run)
{
    SweepScene scene(static_cast<std::int32_t>(run.range(0)));
    if (!scene.triggered) {
        run.SkipWithError("the realistic frame did not trigger");
        return;
    }
    for (auto _ : run) {
        dessineTrace(scene.canvas, scene.state);
        benchmark::ClobberMemory();
    }
}

// The sweep as a Qt program would paint it: one painter on the picture, a cosmetic one-pixel pen
// in the trace colour drawing (NOT source) XOR destination, the previous polyline, built from
// `trace` while the new rows are worked out, then the new one, each with one drawPolyline of all
// the points.
void sweepWithQPainter(QImage& picture, ScopeState& state, QPolygon& polyline)
{
    const TraceMapping mapping(state);
    QPainter painter(&picture);
    painter.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
    QPen pen(QColor::fromRgb(kTraceColour));
    pen.setWidth(1);
    pen.setCosmetic(true);
    painter.setPen(pen);
    for (std::int32_t i = 0; i < kTracePoints; ++i) {
        polyline[i] = QPoint(mapping.x(i), state.trace[i]);
        state.trace[i] = mapping.y(i);
    }
    painter.drawPolyline(polyline);
    for (std::int32_t i = 0; i < kTracePoints; ++i) {
        polyline[i] = QPoint(mapping.x(i), state.trace[i]);
    }
    painter.drawPolyline(polyline);
}

void BM_SweepQPainter(benchmark::State& run)
{
    SweepScene scene(static_cast<std::int32_t>(run.range(0)));
    if (!scene.triggered) {
        run.SkipWithError("the realistic frame did not trigger");
        return;
    }
    QImage picture(kScreenPx, kScreenPx, QImage::Format_RGB32);
    for (int y = 0; y < kScreenPx; ++y) {
        std::memcpy(picture.scanLine(y), scene.canvas.bits() + y * kScreenPx,
                    kScreenPx * sizeof(Rgb));
    }
    QPolygon polyline(kTracePoints);
    for (auto _ : run) {
        sweepWithQPainter(picture, scene.state, polyline);
        benchmark::ClobberMemory();
    }
}

void everyTimeBase(benchmark::internal::Benchmark* benchmark)
{
    benchmark->DenseRange(kSlowestTimeBase, kFastestTimeBase)
        ->ArgName("baseTemps")
        ->Unit(benchmark::kMicrosecond)
        ->Apply(medianOfShortRuns);
}

BENCHMARK(BM_SweepCanvas)->Apply(everyTimeBase);
BENCHMARK(BM_SweepQPainter)->Apply(everyTimeBase);

} // namespace
} // namespace torvane
