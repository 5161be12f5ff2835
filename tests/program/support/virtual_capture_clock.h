// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/time_units.h"
#include "program/capture_clock.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace torvane::testing {

// The capture's clock on a virtual time line: the wall clock reads `atZero` at the time line's 0
// and moves with it, and each sleep jumps straight to its deadline, unless the test has a stop
// come during one of them.
class VirtualCaptureClock final : public CaptureClock {
public:
    VirtualCaptureClock(Clock& timeLine, LocalTime atZero)
        : timeLine_(timeLine)
        , atZero_(atZero)
    {}

    // The sleep of that number, from 0, ends with a stop, and the time line stays where it is.
    void stopDuringSleep(std::size_t sleep) { stoppedSleep_ = sleep; }

    LocalTime localTime() override
    {
        return {atZero_.epochSeconds + timeLine_.nowNs() / kNsPerS, atZero_.utcOffsetSeconds};
    }

    bool sleepUntil(Clock& timeLine, std::int64_t deadlineNs) override
    {
        deadlinesNs_.push_back(deadlineNs);
        if (stoppedSleep_ == deadlinesNs_.size() - 1) {
            return false;
        }
        timeLine.sleepUntil(deadlineNs);
        return true;
    }

    // The deadline of every sleep the capture asked for.
    const std::vector<std::int64_t>& deadlinesNs() const { return deadlinesNs_; }

private:
    Clock& timeLine_;
    LocalTime atZero_;
    std::optional<std::size_t> stoppedSleep_;
    std::vector<std::int64_t> deadlinesNs_;
};

} // namespace torvane::testing
