// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ports/clock.h"

namespace torvane {

// The machine's steady clock. Waits busy-poll it: the waits last microseconds, far below what a
// sleep can resolve, and the sample loop itself never yields the processor either.
class MonotonicClock final : public Clock {
public:
    std::int64_t nowNs() override;
    std::int64_t waitUntil(std::int64_t deadlineNs) override;
};

} // namespace torvane
