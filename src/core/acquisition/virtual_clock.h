// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/acquisition/clock.h"

namespace torvane {

// A time line that moves only by waits, each jumping straight to its deadline. Makes the
// simulated converter and the timing of frames deterministic in tests.
class VirtualClock final : public Clock {
public:
    std::int64_t nowNs() override { return nowNs_; }
    void waitUntil(std::int64_t deadlineNs) override;
    void sleepUntil(std::int64_t deadlineNs) override { waitUntil(deadlineNs); }

private:
    std::int64_t nowNs_ = 0;
};

} // namespace torvane
