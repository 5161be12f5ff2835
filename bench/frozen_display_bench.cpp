// SPDX-License-Identifier: GPL-3.0-or-later
// The running program with its display frozen: the real main window sweeping the same frame
// again and again as fast as the machine allows, its message pumping and the repaint of the
// screen included.
#include "app/screen_view.h"
#include "app/speed_button.h"
#include "app/tform1.h"
#include "bench_support.h"
#include "null_port.h"
#include "realistic_frame.h"

#include <chrono>

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QSlider>
#include <QWindow>

#include <benchmark/benchmark.h>

namespace torvane {
namespace {

constexpr benchmark::IterationCount kSweepsPerRepetition = 1000;
constexpr auto kStartTimeout = std::chrono::seconds(5);

// Counts the paint events of one widget, to show that every sweep really repaints the screen.
class PaintCounter final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        return false;
    }

    long paints = 0;
};

// Shows the window, which activates it and so starts the display loop; with `arret` set the loop
// ends after its first sweep, and the benchmark runs the loop's sweeps itself from then on.
bool showAndLetTheDisplayLoopEnd(TForm1& form)
{
    form.etat.arret = true;
    form.show();
    const auto deadline = std::chrono::steady_clock::now() + kStartTimeout;
    while (form.windowHandle() == nullptr || !form.windowHandle()->isExposed() ||
           !form.displayLoopStarted()) {
        if (std::chrono::steady_clock::now() > deadline)
            return false;
        QCoreApplication::processEvents();
    }
    QCoreApplication::processEvents();
    form.etat.arret = false;
    return true;
}

// The frame is the realistic one, frozen with "Capture" once the realistic trigger is set on the
// level slider, so that each sweep draws the triggered sine.
void BM_FrozenDisplay(benchmark::State& run)
{
    NullPort port;
    TForm1 form(port, {});
    if (!showAndLetTheDisplayLoopEnd(form)) {
        run.SkipWithError("the window was never exposed and activated");
        return;
    }
    form.etat.echantillons = realisticFrame();
    form.front = kRealisticTriggerFront;
    form.TrackBar5->setValue(kRealisticTriggerLevel);
    form.Capture->click();
    PaintCounter screenPaints;
    form.Image1->installEventFilter(&screenPaints);

    for (auto _ : run)
        form.sweep();

    if (form.etat.debutTrace >= kTriggerWindow)
        run.SkipWithError("the frozen frame did not trigger");
    const auto sweeps = static_cast<double>(run.iterations());
    run.counters["sweeps"] = benchmark::Counter(sweeps, benchmark::Counter::kIsRate);
    run.counters["repaints_per_sweep"] = static_cast<double>(screenPaints.paints) / sweeps;
}
BENCHMARK(BM_FrozenDisplay)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Iterations(kSweepsPerRepetition)
    ->Repetitions(kRepetitions)
    ->ReportAggregatesOnly(true);

} // namespace
} // namespace torvane
