// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

namespace torvane {

// A time line: a monotonic nanosecond count and a wait until a given count. Frames are timed on
// one, and the simulated converter runs on one; tests give them a virtual time line.
class Clock {
public:
    virtual ~Clock() = default;
    virtual std::int64_t nowNs() = 0;
    // Returns once the time has reached deadlineNs, at once when it already has, and as close to
    // it as the time line can.
    virtual void waitUntil(std::int64_t deadlineNs) = 0;
    // Returns once the time has reached deadlineNs, leaving the processor idle meanwhile: on the
    // machine's clock the kernel wakes a sleeper some tens of microseconds late, more on a busy
    // machine.
    virtual void sleepUntil(std::int64_t deadlineNs) = 0;

protected:
    Clock() = default;
    Clock(const Clock&) = default;
    Clock& operator=(const Clock&) = default;
};

} // namespace torvane
