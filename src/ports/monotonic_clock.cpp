// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/monotonic_clock.h"

#include <chrono>

namespace torvane {

std::int64_t MonotonicClock::nowNs()
{
    const auto sinceStart = std::chrono::steady_clock::now().time_since_epoch();
    return std::chrono::duration_cast<std::chrono::nanoseconds>(sinceStart).count();
}

std::int64_t MonotonicClock::waitUntil(std::int64_t deadlineNs)
{
    std::int64_t now = nowNs();
    while (now < deadlineNs) {
        now = nowNs();
    }
    return now;
}

} // namespace torvane
