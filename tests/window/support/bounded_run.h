// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Waits of the window tests that end, whatever the code under test does: each has a limit, and
// past it the test fails saying what it waited for instead of waiting for the test runner's.
#include "window/tform1.h"

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include <QApplication>
#include <QCoreApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <gtest/gtest.h>

namespace torvane::testing {

// Processes messages until the condition holds, for at most `limit`.
inline ::testing::AssertionResult waitUntil(const std::function<bool()>& condition,
                                            std::chrono::milliseconds limit,
                                            const std::string& waitedFor)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return ::testing::AssertionFailure()
                   << "waited " << limit.count() << " ms for " << waitedFor;
        }
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return ::testing::AssertionSuccess();
}

// Ends the process, saying why, when it is not disarmed in time: the last resort against a wait
// that no message can interrupt, such as a loop that stopped pumping.
class Watchdog {
public:
    Watchdog(std::chrono::milliseconds limit, std::string waitedFor)
        : thread_([this, limit, what = std::move(waitedFor)] {
            std::unique_lock lock(mutex_);
            if (!disarmed_.wait_for(lock, limit, [this] { return done_; })) {
                std::fprintf(stderr, "watchdog: waited %lld ms for %s; ending the test program\n",
                             static_cast<long long>(limit.count()), what.c_str());
                std::fflush(stderr);
                std::_Exit(EXIT_FAILURE);
            }
        })
    {}
    ~Watchdog()
    {
        {
            const std::lock_guard lock(mutex_);
            done_ = true;
        }
        disarmed_.notify_all();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

private:
    std::mutex mutex_;
    std::condition_variable disarmed_;
    bool done_ = false;
    std::thread thread_;
};

// Ends a run of the window as a user who gives up would, whatever holds it: the display loop's
// stop flag, every modal box, every window, and the application's message loop.
inline void endTheRun(TForm1& form)
{
    form.etat.arret = true;
    for (int boxes = 0; boxes < 10 && QApplication::activeModalWidget() != nullptr; ++boxes) {
        QApplication::activeModalWidget()->close();
    }
    QApplication::closeAllWindows();
    QCoreApplication::exit(EXIT_FAILURE);
}

// Ends the run when the scope it guards is left by a fatal failure, whose assertion returns
// early, or by an exception: the steps that would have ended it are then skipped.
class EndTheRunOnFailure {
public:
    explicit EndTheRunOnFailure(TForm1& form)
        : form_(form)
        , exceptions_(std::uncaught_exceptions())
    {}
    ~EndTheRunOnFailure()
    {
        if (::testing::Test::HasFatalFailure() || std::uncaught_exceptions() > exceptions_) {
            endTheRun(form_);
        }
    }
    EndTheRunOnFailure(const EndTheRunOnFailure&) = delete;
    EndTheRunOnFailure& operator=(const EndTheRunOnFailure&) = delete;

private:
    TForm1& form_;
    int exceptions_;
};

// Runs the application's own message loop, as the program does, until the program ends, and
// gives its exit status. Past `limit` the test fails saying what it waited for and the run is
// ended; should even that not end it within as long again, the watchdog ends the process.
inline int execBounded(TForm1& form, std::chrono::milliseconds limit, const std::string& waitedFor)
{
    const Watchdog watchdog(2 * limit + std::chrono::seconds(5), waitedFor);
    QTimer deadline;
    deadline.setSingleShot(true);
    QObject::connect(&deadline, &QTimer::timeout, [&] {
        ADD_FAILURE() << "waited " << limit.count() << " ms for " << waitedFor;
        endTheRun(form);
    });
    deadline.start(limit);
    return QApplication::exec();
}

// Shows the window as the program does, and lets the display loop that its activation starts
// run one sweep and end; the window then stays open with no loop running.
inline ::testing::AssertionResult showWithTheLoopEnded(TForm1& form)
{
    form.etat.arret = true;
    form.showCentred();
    const ::testing::AssertionResult started =
        waitUntil([&] { return form.displayLoopStarted() && form.windowHandle()->isExposed(); },
                  std::chrono::seconds(5), "the window to show and its display loop to start");
    QCoreApplication::processEvents();
    return started;
}

} // namespace torvane::testing
