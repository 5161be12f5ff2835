// SPDX-License-Identifier: GPL-3.0-or-later
// The rolling display on the real window, as `--simulate --trigger roll` runs it: the simulated
// converter at its defaults on the machine's clock, paced, at 20 ms a division, the time base
// with the most columns a second. Its display loop samples in slices between two turns of the
// message loop; the input arrives from another thread, as the window system's does: clicks on
// the volts-per-division buttons, Page Up and Page Down to the position slider, and the close
// box's request. The figure is the time from each input reaching the window's queue to its
// handler having answered: the scale or the position changed, or the window closed and the
// display loop returned.
#include "bench_support.h"
#include "core/display/screen.h"
#include "latencies.h"
#include "ports/monotonic_clock.h"
#include "ports/simulated_converter.h"
#include "posted_click.h"
#include "widgets/screen_view.h"
#include "window/tform1.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QMetaObject>
#include <QMouseEvent>
#include <QObject>
#include <QPushButton>
#include <QSlider>
#include <QWindow>

#include <benchmark/benchmark.h>

namespace torvane {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kClicks = 50;
constexpr int kKeys = 50;
// One close ends the run of clicks and keys; each further one closes a window of its own that
// has rolled a while, so that the close's worst is taken over more than one.
constexpr int kCloses = 10;
// Far beyond the latency's bar, so that each input is seen through on its own; the odd step
// keeps the inputs from falling always at the same point of a slice or between two refreshes.
constexpr auto kFirstGap = std::chrono::milliseconds(300);
constexpr auto kGap = std::chrono::microseconds(61'300);
// How long the display loop may take to start, and to return once asked to close.
constexpr auto kStartTimeout = std::chrono::seconds(30);
constexpr auto kCloseTimeout = std::chrono::seconds(5);

// The window on the simulated converter as `--simulate --trigger roll` makes it, taken to the
// fastest time base by two clicks on the mS / Div "+".
struct RollingWindow {
    RollingWindow()
    {
        form.Button1->click();
        form.Button1->click();
    }

    SimulatedConverter converter{SignalSettings{}, kDefaultAccessTime,
                                 std::make_unique<MonotonicClock>()};
    TForm1 form{converter,
                {.frames = {.pacing = true, .timing = false, .reportPacing = false},
                 .measurements = false,
                 .mode = ModeSynchro::Defilement}};
};

// Watches, on the GUI thread, the screen's repaints (the first of which, from the display loop,
// lets the inputs begin) and each handler's answer, connected after the window's own handler so
// that it runs once the handler has.
class AnswerProbe final : public QObject {
public:
    explicit AnswerProbe(TForm1& form)
        : form_(form)
        , calibre_(form.etat.calibre)
        , position_(form.etat.positionZero)
    {
        form.Image1->installEventFilter(this);
        connect(form.Button3, &QPushButton::clicked, this, &AnswerProbe::clicked);
        connect(form.Button4, &QPushButton::clicked, this, &AnswerProbe::clicked);
        connect(form.TrackBar4, &QSlider::valueChanged, this, &AnswerProbe::moved);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == form_.Image1 && event->type() == QEvent::Paint) {
            ++paints;
            rolling = form_.displayLoopStarted();
        }
        return false;
    }

    Clock::duration sincePosted() const
    {
        return Clock::now() - Clock::time_point(postedAt.load());
    }

    std::atomic<Clock::duration> postedAt{};
    std::atomic<bool> rolling{false};
    std::atomic<bool> loopReturned{false};
    std::vector<Clock::duration> clicks;
    std::vector<Clock::duration> keys;
    long paints = 0;

private:
    void clicked()
    {
        if (form_.etat.calibre != calibre_) {
            clicks.push_back(sincePosted());
            calibre_ = form_.etat.calibre;
        }
    }

    void moved()
    {
        if (form_.etat.positionZero != position_) {
            keys.push_back(sincePosted());
            position_ = form_.etat.positionZero;
        }
    }

    TForm1& form_;
    std::int32_t calibre_;
    std::int32_t position_;
};

// A key pressed and released, as the window system hands it to the window, which gives it to
// the widget that has the focus; made on the GUI thread, whose input devices a key event names,
// to be posted from another one.
struct Key {
    Key(QWindow* target, Qt::Key key)
        : window(target)
        , press(std::make_unique<QKeyEvent>(QEvent::KeyPress, key, Qt::NoModifier))
        , release(std::make_unique<QKeyEvent>(QEvent::KeyRelease, key, Qt::NoModifier))
    {}

    // The queue takes the events over.
    void post()
    {
        QCoreApplication::postEvent(window, press.release());
        QCoreApplication::postEvent(window, release.release());
    }

    QWindow* window;
    std::unique_ptr<QKeyEvent> press;
    std::unique_ptr<QKeyEvent> release;
};

// Waits, on the poster's thread, for the display loop's first repaint; false after the timeout.
bool waitForRolling(const AnswerProbe& probe)
{
    const auto start = Clock::now();
    while (!probe.rolling.load()) {
        if (Clock::now() - start > kStartTimeout) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

// Ends the display loop from the poster's thread, as Quitter would, where the input did not: a
// failing run ends rather than hangs.
void endLoop(TForm1& form)
{
    QMetaObject::invokeMethod(
        &form, [&form] { form.etat.arret = true; }, Qt::QueuedConnection);
}

// Posts the close box's request to the window once the time comes, and ends the display loop
// itself if that request has not within kCloseTimeout.
void postClose(TForm1& form, QWindow* window, AnswerProbe& probe, Clock::time_point when)
{
    std::this_thread::sleep_until(when);
    probe.postedAt.store(Clock::now().time_since_epoch());
    QCoreApplication::postEvent(window, new QCloseEvent);
    const auto posted = Clock::now();
    while (!probe.loopReturned.load() && Clock::now() - posted < kCloseTimeout) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    if (!probe.loopReturned.load()) {
        endLoop(form);
    }
}

// Runs the window's display loop on this thread until it returns, and gives the time from the
// close request to then, once the window has closed; nothing when it did not, or when the loop
// never started.
std::optional<Clock::duration> runUntilClosed(TForm1& form, AnswerProbe& probe)
{
    const auto startedAt = Clock::now();
    // The display loop runs inside one of these turns, from the window's activation until a
    // close request or the poster's fallback ends it.
    while (!(form.displayLoopStarted() && form.etat.arret) &&
           Clock::now() - startedAt < kStartTimeout + kCloseTimeout) {
        QCoreApplication::processEvents();
    }
    const Clock::duration took = probe.sincePosted();
    probe.loopReturned = true;
    if (!form.displayLoopStarted() || form.isVisible() || took > kCloseTimeout) {
        return std::nullopt;
    }
    return took;
}

// The share of the screen's columns that hold samples: the columns the roll was not sampled in,
// held up between its slices, stay empty.
double filledColumnsPct(const Defilement& roll)
{
    int filled = 0;
    for (std::int32_t x = 0; x < kScreenPx; ++x) {
        filled += roll.colonneEcran(x).vide() ? 0 : 1;
    }
    return 100.0 * filled / kScreenPx;
}

void BM_RollInputLatency(benchmark::State& run)
{
    for (auto _ : run) {
        std::vector<Clock::duration> closes;
        RollingWindow rolling;
        TForm1& form = rolling.form;
        if (!form.enDefilement() || form.msDivDefilement() != kRollBenchMsDiv) {
            run.SkipWithError("the window does not roll at 20 ms a division");
            return;
        }
        const std::int32_t calibre = form.etat.calibre;
        const std::int32_t position = form.etat.positionZero;
        AnswerProbe probe(form);
        std::vector<Click> clicks;
        for (int click = 0; click < kClicks; ++click) {
            clicks.emplace_back(click % 2 == 0 ? form.Button3 : form.Button4);
        }
        form.showCentred();
        QWindow* window = form.windowHandle();
        std::vector<Key> keys;
        for (int key = 0; key < kKeys; ++key) {
            keys.emplace_back(window, key % 2 == 0 ? Qt::Key_PageUp : Qt::Key_PageDown);
        }
        std::atomic<bool> focused{false};

        std::thread poster([&] {
            if (!waitForRolling(probe)) {
                endLoop(form);
                return;
            }
            auto next = Clock::now() + kFirstGap;
            for (Click& click : clicks) {
                std::this_thread::sleep_until(next);
                next += kGap;
                probe.postedAt.store(Clock::now().time_since_epoch());
                click.post();
            }
            // The slider takes the focus as a Tab would give it; the clicks left it on a button.
            QMetaObject::invokeMethod(
                &form,
                [&form, &focused] {
                    form.TrackBar4->setFocus(Qt::TabFocusReason);
                    focused = form.TrackBar4->hasFocus() || form.focusWidget() == form.TrackBar4;
                },
                Qt::QueuedConnection);
            for (Key& key : keys) {
                std::this_thread::sleep_until(next);
                next += kGap;
                probe.postedAt.store(Clock::now().time_since_epoch());
                key.post();
            }
            postClose(form, window, probe, next);
        });
        const auto startedAt = Clock::now();
        const std::optional<Clock::duration> closed = runUntilClosed(form, probe);
        const double seconds = std::chrono::duration<double>(Clock::now() - startedAt).count();
        poster.join();
        if (!probe.rolling.load()) {
            run.SkipWithError("the display loop never repainted the screen");
            return;
        }
        if (!focused.load()) {
            run.SkipWithError("the position slider did not take the focus");
            return;
        }
        if (probe.clicks.size() != kClicks) {
            run.SkipWithError("not every click changed the volts per division");
            return;
        }
        if (probe.keys.size() != kKeys) {
            run.SkipWithError("not every key moved the position");
            return;
        }
        if (!closed) {
            run.SkipWithError("the close request did not close the window and end the loop");
            return;
        }
        // An even number of steps each way brings both back where they started.
        if (form.etat.calibre != calibre || form.etat.positionZero != position) {
            run.SkipWithError("the scale or the position did not come back where it started");
            return;
        }
        if (!form.enDefilement() || form.defilement().msDiv() != kRollBenchMsDiv) {
            run.SkipWithError("the window left the roll at 20 ms a division");
            return;
        }
        closes.push_back(*closed);
        run.counters["filled_columns_pct"] = filledColumnsPct(form.defilement());
        run.counters["repaints_per_s"] = static_cast<double>(probe.paints) / seconds;

        // The other closes, each of a window that has rolled for a while at 20 ms a division.
        for (int close = 1; close < kCloses; ++close) {
            RollingWindow another;
            AnswerProbe closing(another.form);
            another.form.showCentred();
            QWindow* shown = another.form.windowHandle();
            std::thread closer([&] {
                if (waitForRolling(closing)) {
                    postClose(another.form, shown, closing, Clock::now() + kFirstGap);
                } else {
                    endLoop(another.form);
                }
            });
            const std::optional<Clock::duration> took = runUntilClosed(another.form, closing);
            closer.join();
            if (!took) {
                run.SkipWithError("a close request did not close the window and end the loop");
                return;
            }
            closes.push_back(*took);
        }

        const Latencies click = summarise(probe.clicks);
        const Latencies key = summarise(probe.keys);
        const Latencies close = summarise(closes);
        run.counters["click_median_ms"] = click.medianMs;
        run.counters["click_worst_ms"] = click.worstMs;
        run.counters["key_median_ms"] = key.medianMs;
        run.counters["key_worst_ms"] = key.worstMs;
        run.counters["close_median_ms"] = close.medianMs;
        run.counters["close_worst_ms"] = close.worstMs;
    }
}
BENCHMARK(BM_RollInputLatency)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

} // namespace
} // namespace torvane
