#pragma once

#include "ports/clock.h"

namespace torvane {

// A time line that moves only when asked: a wait jumps straight to its deadline. Makes the
// simulated converter deterministic in tests.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(std::int64_t startNs = 0)
        : nowNs_(startNs) {}

    std::int64_t nowNs() override { return nowNs_; }
    std::int64_t waitUntil(std::int64_t deadlineNs) override;
    void advance(std::int64_t ns) { nowNs_ += ns; }

private:
    std::int64_t nowNs_;
};

} // namespace torvane
