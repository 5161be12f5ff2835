// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/stop_signals.h"

#include <array>
#include <csignal>
#include <fcntl.h>
#include <stdexcept>
#include <unistd.h>

#include <QSocketNotifier>

namespace torvane {
namespace {

constexpr std::array kStopSignals{SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t stopSignalArrived = 0;
int wakeUpPipe[2] = {-1, -1};

extern "C" void onStopSignal(int)
{
    stopSignalArrived = 1;
    const char byte = 1;
    // Nothing can be done about a full pipe: a stop request is already pending then.
    [[maybe_unused]] const auto written = ::write(wakeUpPipe[1], &byte, 1);
}

} // namespace

StopSignalCatch::StopSignalCatch()
{
    if (::pipe2(wakeUpPipe, O_CLOEXEC | O_NONBLOCK) != 0)
        throw std::runtime_error("cannot create the signal pipe");
    stopSignalArrived = 0;

    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (const int signal : kStopSignals)
        ::sigaction(signal, &action, nullptr);
}

StopSignalCatch::~StopSignalCatch()
{
    for (const int signal : kStopSignals)
        std::signal(signal, SIG_DFL);
    ::close(wakeUpPipe[0]);
    ::close(wakeUpPipe[1]);
    wakeUpPipe[0] = wakeUpPipe[1] = -1;
}

bool StopSignalCatch::requested() const
{
    return stopSignalArrived != 0;
}

int StopSignalCatch::wakeUpDescriptor() const
{
    return wakeUpPipe[0];
}

void StopSignalCatch::drain()
{
    std::array<char, 64> bytes{};
    while (::read(wakeUpPipe[0], bytes.data(), bytes.size()) > 0) {
    }
}

StopSignals::StopSignals(QObject* parent)
    : QObject(parent)
    , notifier_(new QSocketNotifier(catch_.wakeUpDescriptor(), QSocketNotifier::Read, this))
{
    connect(notifier_, &QSocketNotifier::activated, this, [this] {
        catch_.drain();
        emit stopRequested();
    });
}

} // namespace torvane
