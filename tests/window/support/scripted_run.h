// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "bounded_run.h"
#include "widgets/speed_button.h"
#include "window/tform1.h"
#include "window_system.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include <QTimer>

#include <gtest/gtest.h>

namespace torvane::testing {

// One step of a scripted run: called at every turn of the message pumping until it returns true.
struct Step {
    std::string what;
    std::function<bool()> done;
};

// Runs the window with its display loop through the steps in turn, then closes it with
// "Quitter"; the run's exit status. A step still not done after 20 s fails the run, naming it.
inline int runSteps(TForm1& form, std::vector<Step> steps)
{
    using Clock = std::chrono::steady_clock;
    std::size_t next = 0;
    bool inStep = false;
    auto stepBegun = Clock::now();
    QTimer poller;
    QObject::connect(&poller, &QTimer::timeout, [&] {
        if (inStep || !form.displayLoopStarted()) {
            return;
        }
        inStep = true;
        if (next == steps.size()) {
            poller.stop();
            clickThroughTheWindow(form.Quitter);
        } else if (steps[next].done()) {
            ++next;
            stepBegun = Clock::now();
        } else if (Clock::now() - stepBegun > std::chrono::seconds(20)) {
            ADD_FAILURE() << "waited 20 s for: " << steps[next].what;
            poller.stop();
            endTheRun(form);
        }
        inStep = false;
    });
    form.showCentred();
    poller.start(0);
    return execBounded(form, std::chrono::seconds(120), "the scripted run to end");
}

// A key for one of the windows, which the window system gives the keyboard first, as a user's
// click on it would.
inline void keyTo(QWidget& window, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    window.activateWindow();
    keyThroughTheWindow(&window, key, modifiers);
}

} // namespace torvane::testing
