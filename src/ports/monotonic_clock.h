// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/acquisition/clock.h"

namespace torvane {

// The machine's monotonic clock, read through the kernel's vDSO: the cheapest reading of a clock
// in nanoseconds, as the clock benchmark measures. A wait sleeps all but its last 100 us: the
// kernel wakes a sleeper some tens of microseconds late, so the rest is spun on the clock, and
// the wait ends within one reading of its deadline unless the machine held the process up.
class MonotonicClock final : public Clock {
public:
    std::int64_t nowNs() override;
    void waitUntil(std::int64_t deadlineNs) override;
    void sleepUntil(std::int64_t deadlineNs) override;
};

} // namespace torvane
