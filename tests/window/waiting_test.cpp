// SPDX-License-Identifier: GPL-3.0-or-later
// The scope waits on its message queue: in the pause between frames, which handles every message
// that arrives and lasts as long as asked, and between the sweeps of a frozen display, which
// still show every change a handler makes at the next repaint.
#include "core/display/screen.h"
#include "support/canvas_pixels.h"
#include "support/french_settings.h"
#include "support/steady_port.h"
#include "widgets/screen_view.h"
#include "widgets/speed_button.h"
#include "window/tform1.h"

#include <chrono>
#include <functional>
#include <optional>
#include <thread>

#include <QCoreApplication>
#include <QMetaObject>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

class Waiting : public ::testing::Test {
protected:
    testing::FrenchSettings settings;
    testing::SteadyPort port;
    TForm1 form{port, {}};
};

// A message that reaches the queue while the pause runs, from the GUI thread's own timer or
// posted by another thread as the window system's input is.
struct Arrival {
    const char* name;
    // Gives the thread that sends the message, if there is one, to be joined.
    std::function<std::thread(TForm1&, milliseconds, std::function<void()>)> arrange;
};

const Arrival kArrivals[] = {
    {"a timer of the window",
     [](TForm1& form, milliseconds after, std::function<void()> handler) {
         QTimer::singleShot(after, &form, handler);
         return std::thread();
     }},
    {"a call posted by another thread",
     [](TForm1& form, milliseconds after, std::function<void()> handler) {
         return std::thread([&form, after, handler] {
             std::this_thread::sleep_for(after);
             QMetaObject::invokeMethod(&form, handler, Qt::QueuedConnection);
         });
     }},
};

TEST_F(Waiting, AMessageThatArrivesDuringThePauseIsHandledBeforeItEnds)
{
    constexpr milliseconds kPause{300};
    constexpr milliseconds kArrivesAfter{50};
    for (const Arrival& arrival : kArrivals) {
        std::optional<Clock::time_point> handledAt;
        std::thread sender =
            arrival.arrange(form, kArrivesAfter, [&handledAt] { handledAt = Clock::now(); });
        form.attendre(static_cast<std::int32_t>(kPause.count()));
        const Clock::time_point endedAt = Clock::now();
        if (sender.joinable()) {
            sender.join();
        }
        QCoreApplication::processEvents(); // a call that came too late lands here, not later
        ASSERT_TRUE(handledAt.has_value()) << arrival.name << ": not handled during the pause";
        EXPECT_LT(*handledAt, endedAt) << arrival.name;
    }
}

TEST_F(Waiting, APauseOfZeroOrLessStillHandlesThePendingMessages)
{
    for (const std::int32_t ms : {0, -5}) {
        int handled = 0;
        for (int message = 0; message < 3; ++message) {
            QMetaObject::invokeMethod(
                &form, [&handled] { ++handled; }, Qt::QueuedConnection);
        }
        form.attendre(ms);
        EXPECT_EQ(handled, 3) << ms << " ms";
    }
}

TEST_F(Waiting, ThePauseIsNeverShorterThanAsked)
{
    // With a message arriving half-way as well, which wakes the wait before its end.
    for (const bool interrupted : {false, true}) {
        for (const std::int32_t ms : {1, 2, 7, 20, 100}) {
            if (interrupted) {
                QTimer::singleShot(milliseconds(ms / 2), &form, [] {});
            }
            const Clock::time_point start = Clock::now();
            form.attendre(ms);
            EXPECT_GE(Clock::now() - start, milliseconds(ms))
                << ms << " ms" << (interrupted ? ", woken half-way" : "");
        }
    }
}

// How many pixels of a screen row show the trace drawn over the plain background.
int traceOnRow(const TForm1& form, int y)
{
    constexpr Rgb kTraceOnBackground = rgb(0xFC, 0xFB, 0xFD);
    return testing::pixelsOnRow(form.Image1->canvas(), y, kTraceOnBackground);
}

// Watches the repaints of the screen and keeps a copy of the rows of interest at the first one
// after a chosen moment.
class FirstRepaint final : public QObject {
public:
    explicit FirstRepaint(TForm1& form)
        : form_(form)
    {}

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && armed && !seen) {
            seen = true;
            oldRow = traceOnRow(form_, kOldRow);
            newRow = traceOnRow(form_, kNewRow);
        }
        return false;
    }

    // A steady 100 (4 V) at position 189: row 189 - 153 at 1 V per division, 189 - 76 at 2 V.
    static constexpr int kOldRow = 36;
    static constexpr int kNewRow = 113;
    bool armed = false;
    bool seen = false;
    int oldRow = -1;
    int newRow = -1;

private:
    TForm1& form_;
};

TEST_F(Waiting, WhileFrozenAChangeOfScaleShowsAtTheNextRepaint)
{
    constexpr auto kTimeout = std::chrono::seconds(10);
    form.etat.echantillons.fill(100);
    form.Capture->click();
    FirstRepaint repaint(form);
    form.Image1->installEventFilter(&repaint);
    // Some frozen sweeps first, then the press, handled inside the loop's wait; the loop ends
    // once the repaint after it has been seen, or at the timeout.
    QTimer::singleShot(200, &form, [&] {
        form.Button3->click();
        repaint.armed = true;
    });
    QTimer stop;
    const Clock::time_point start = Clock::now();
    QObject::connect(&stop, &QTimer::timeout, &form, [&] {
        if (repaint.seen || Clock::now() - start > kTimeout) {
            form.etat.arret = true;
        }
    });
    stop.start(5);
    form.showCentred();
    while (!(form.displayLoopStarted() && form.etat.arret) && Clock::now() - start < kTimeout) {
        QCoreApplication::processEvents();
    }

    ASSERT_TRUE(form.displayLoopStarted()) << "the display loop never started";
    ASSERT_TRUE(repaint.seen) << "no repaint of the screen within 10 s of the press";
    EXPECT_EQ(form.etat.calibre, 2);
    EXPECT_EQ(repaint.oldRow, 0) << "the trace at 1 V per division is still shown";
    EXPECT_GT(repaint.newRow, kScreenPx / 2) << "the trace at 2 V per division is not shown";
}

} // namespace
} // namespace torvane
