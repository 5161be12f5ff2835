// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/stop_signal_catch.h"

#include <array>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <stdexcept>
#include <unistd.h>

namespace torvane {
namespace {

constexpr std::array kStopSignals{SIGINT, SIGTERM, SIGHUP};

volatile std::sig_atomic_t stopSignalArrived = 0;
int wakeUpPipe[2] = {-1, -1};

void wakeUp()
{
    const char byte = 1;
    // Nothing can be done about a full pipe: a stop request is already pending then.
    [[maybe_unused]] const auto written = ::write(wakeUpPipe[1], &byte, 1);
}

extern "C" void onStopSignal(int)
{
    stopSignalArrived = 1;
    wakeUp();
}

void catchStopSignals(int flags)
{
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = flags;
    for (const int signal : kStopSignals) {
        ::sigaction(signal, &action, nullptr);
    }
}

} // namespace

StopSignalCatch::StopSignalCatch()
{
    stopSignalArrived = 0;
    catchStopSignals(SA_RESTART);
    if (::pipe2(wakeUpPipe, O_CLOEXEC | O_NONBLOCK) != 0) {
        throw std::runtime_error("cannot create the signal pipe");
    }
    // A stop that came before the pipe was there is told through it too.
    if (stopSignalArrived != 0) {
        wakeUp();
    }
    // A mask inherited from whatever started the program would hold every stop back; one that
    // came before this instant is then handled now.
    sigset_t stops;
    sigemptyset(&stops);
    for (const int signal : kStopSignals) {
        sigaddset(&stops, signal);
    }
    ::pthread_sigmask(SIG_UNBLOCK, &stops, nullptr);
}

StopSignalCatch::~StopSignalCatch()
{
    for (const int signal : kStopSignals) {
        std::signal(signal, SIG_DFL);
    }
    ::close(wakeUpPipe[0]);
    ::close(wakeUpPipe[1]);
    wakeUpPipe[0] = wakeUpPipe[1] = -1;
}

void StopSignalCatch::interruptWaits()
{
    catchStopSignals(0);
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

} // namespace torvane
