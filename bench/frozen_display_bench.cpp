// SPDX-License-Identifier: GPL-3.0-or-later
// The running program with its display frozen: the real main window in its own display loop,
// which waits on the message queue between sweeps, and presses of the volts-per-division buttons
// arriving from another thread, as the window system's input does. The figure is the time from a
// press reaching the window's queue to the repaint of the screen that shows its effect.
#include "latencies.h"
#include "null_port.h"
#include "posted_click.h"
#include "realistic_frame.h"
#include "widgets/screen_view.h"
#include "widgets/speed_button.h"
#include "window/tform1.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include <QCoreApplication>
#include <QEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QObject>
#include <QPushButton>
#include <QSlider>

#include <benchmark/benchmark.h>

namespace torvane {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPresses = 50;
// Far beyond the latency's bar, so that each press is seen through on its own; the odd step
// keeps the presses from falling always at the same point between two refreshes.
constexpr auto kFirstGap = std::chrono::milliseconds(200);
constexpr auto kGap = std::chrono::microseconds(61'300);
constexpr auto kRunTimeout = std::chrono::seconds(30);

// Watches, on the GUI thread, each press reach a button and the first repaint of the screen
// after it whose memorised trace, refilled by every frozen sweep, differs from the one at the
// press: that repaint shows the new scale.
class LatencyProbe final : public QObject {
public:
    explicit LatencyProbe(TForm1& form)
        : form_(form)
    {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonPress) {
            pressedTrace_ = form_.etat.traceMemoire;
            pressPending_ = true;
        } else if (watched == form_.Image1 && event->type() == QEvent::Paint) {
            ++paints;
            sweeping = form_.displayLoopStarted();
            if (pressPending_ && form_.etat.traceMemoire != pressedTrace_) {
                latencies.push_back(Clock::now() - Clock::time_point(postedAt.load()));
                pressPending_ = false;
            }
        }
        return false;
    }

    std::atomic<Clock::duration> postedAt{};
    std::atomic<bool> sweeping{false};
    std::vector<Clock::duration> latencies;
    long paints = 0;

private:
    TForm1& form_;
    decltype(ScopeState::traceMemoire) pressedTrace_{};
    bool pressPending_ = false;
};

// The realistic frame, frozen with "Capture" before the display loop starts, at the realistic
// trigger; the presses raise and lower the volts per division in turn.
void BM_FrozenDisplayLatency(benchmark::State& run)
{
    for (auto _ : run) {
        NullPort port;
        TForm1 form(port, {});
        form.etat.echantillons = realisticFrame();
        form.synchro.front = kRealisticTriggerFront;
        form.TrackBar5->setValue(kRealisticTriggerLevel);
        form.Capture->click();
        LatencyProbe probe(form);
        form.Image1->installEventFilter(&probe);
        form.Button3->installEventFilter(&probe);
        form.Button4->installEventFilter(&probe);
        std::vector<Click> clicks;
        for (int press = 0; press < kPresses; ++press) {
            clicks.emplace_back(press % 2 == 0 ? form.Button3 : form.Button4);
        }

        std::thread presser([&] {
            const auto start = Clock::now();
            while (!probe.sweeping.load() && Clock::now() - start < kRunTimeout) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            auto next = Clock::now() + kFirstGap;
            for (int press = 0; press < kPresses && probe.sweeping.load(); ++press) {
                std::this_thread::sleep_until(next);
                next += kGap;
                probe.postedAt.store(Clock::now().time_since_epoch());
                clicks[static_cast<std::size_t>(press)].post();
            }
            std::this_thread::sleep_until(next);
            QMetaObject::invokeMethod(
                &form, [&form] { form.etat.arret = true; }, Qt::QueuedConnection);
        });
        const auto startedAt = Clock::now();
        form.showCentred();
        while (!(form.displayLoopStarted() && form.etat.arret) &&
               Clock::now() - startedAt < kRunTimeout) {
            QCoreApplication::processEvents();
        }
        const double seconds = std::chrono::duration<double>(Clock::now() - startedAt).count();
        form.etat.arret = true;
        presser.join();

        if (probe.latencies.size() != kPresses) {
            run.SkipWithError("not every press showed on the screen");
            return;
        }
        if (form.etat.debutTrace >= kTriggerWindow) {
            run.SkipWithError("the frozen frame did not trigger");
            return;
        }
        const Latencies latencies = summarise(probe.latencies);
        run.counters["median_ms"] = latencies.medianMs;
        run.counters["worst_ms"] = latencies.worstMs;
        run.counters["repaints_per_s"] = static_cast<double>(probe.paints) / seconds;
    }
}
BENCHMARK(BM_FrozenDisplayLatency)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

} // namespace
} // namespace torvane
