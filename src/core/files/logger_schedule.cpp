// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/logger_schedule.h"

#include <algorithm>

namespace torvane {

LoggerSchedule::LoggerSchedule(std::int64_t firstNs, std::int64_t periodNs)
    : firstNs_(firstNs)
    , periodNs_(periodNs)
{}

std::int64_t LoggerSchedule::nextIndex(std::int64_t nowNs) const
{
    const std::int64_t sinceFirstNs = nowNs - firstNs_;
    // The moments that nowNs has passed, rounded up: the first of them still ahead.
    const std::int64_t ahead = sinceFirstNs <= 0 ? 0 : (sinceFirstNs + periodNs_ - 1) / periodNs_;
    return std::max(lastIndex_ + 1, ahead);
}

bool LoggerSchedule::waitForTheNextLine(Clock& timeLine, const Sleep& sleepUntil)
{
    for (std::int64_t index = nextIndex(timeLine.nowNs());; index = nextIndex(timeLine.nowNs())) {
        if (!sleepUntil(momentNs(index))) {
            return false;
        }
        // A sleep that ended once the next moment had come missed its own as well.
        if (timeLine.nowNs() < momentNs(index + 1)) {
            lastIndex_ = index;
            return true;
        }
    }
}

} // namespace torvane
