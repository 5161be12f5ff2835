// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/monotonic_clock.h"

#include <cerrno>
#include <chrono>
#include <ctime>

namespace torvane {

namespace {

// Beyond the timer slack of 50 us that Linux gives a thread, plus the wake-up itself.
constexpr std::int64_t kSpinTailNs = 100'000;
constexpr std::int64_t kNsPerS = 1'000'000'000;

// Sleeps until the steady clock reads deadlineNs, or a little later.
void sleepUntil(std::int64_t deadlineNs)
{
    const timespec deadline{static_cast<std::time_t>(deadlineNs / kNsPerS),
                            static_cast<long>(deadlineNs % kNsPerS)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

} // namespace

std::int64_t MonotonicClock::nowNs()
{
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(sinceStart).count();
}

void MonotonicClock::waitUntil(std::int64_t deadlineNs)
{
    if (deadlineNs - nowNs() > kSpinTailNs)
        sleepUntil(deadlineNs - kSpinTailNs);
    while (nowNs() < deadlineNs) {
    }
}

} // namespace torvane
