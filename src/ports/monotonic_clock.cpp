// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/monotonic_clock.h"

#include "core/time_units.h"

#include <cerrno>
#include <ctime>

namespace torvane {

namespace {

// Beyond the timer slack of 50 us that Linux gives a thread, plus the wake-up itself.
constexpr std::int64_t kSpinTailNs = 100'000;

// Tells the processor that this is a wait loop: it saves power and leaves a sibling hardware
// thread the core's resources meanwhile.
inline void spinPause()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    __asm__ __volatile__("yield");
#endif
}

} // namespace

std::int64_t MonotonicClock::nowNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * kNsPerS + now.tv_nsec;
}

void MonotonicClock::sleepUntil(std::int64_t deadlineNs)
{
    const timespec deadline{static_cast<std::time_t>(deadlineNs / kNsPerS),
                            static_cast<long>(deadlineNs % kNsPerS)};
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &deadline, nullptr) == EINTR) {
    }
}

void MonotonicClock::waitUntil(std::int64_t deadlineNs)
{
    if (deadlineNs - nowNs() > kSpinTailNs) {
        sleepUntil(deadlineNs - kSpinTailNs);
    }
    while (nowNs() < deadlineNs) {
        spinPause();
    }
}

} // namespace torvane
