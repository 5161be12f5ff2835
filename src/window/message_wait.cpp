// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/message_wait.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QScreen>
#include <QTimer>

namespace torvane {

namespace {

constexpr double kUnknownRefreshHz = 60.0;

} // namespace

void waitForMessages(std::chrono::steady_clock::time_point until)
{
    const auto left =
        std::chrono::floor<std::chrono::milliseconds>(until - std::chrono::steady_clock::now());
    if (left <= std::chrono::milliseconds::zero()) {
        QCoreApplication::processEvents();
        return;
    }
    // The timer's only task is to end the wait: its expiry is a message of its own.
    QTimer deadline;
    deadline.setTimerType(Qt::PreciseTimer);
    deadline.setSingleShot(true);
    deadline.start(left);
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

std::chrono::steady_clock::duration refreshPeriod(const QScreen* screen)
{
    const double hz = screen != nullptr ? screen->refreshRate() : 0.0;
    const std::chrono::duration<double> period{1.0 / (hz > 0.0 ? hz : kUnknownRefreshHz)};
    return std::chrono::duration_cast<std::chrono::steady_clock::duration>(period);
}

} // namespace torvane
