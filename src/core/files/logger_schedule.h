// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/acquisition/clock.h"

#include <cstdint>
#include <functional>

namespace torvane {

// When the data logger writes its lines under --every: on the moments first + k × period of the
// time line the frames are timed on, first being the start of the first line's frame, each line
// measuring the frame sampled from its moment. A moment the logger misses, still busy with the
// last line's frame or held up in its wait until the moment after it had come, is skipped, not
// caught up: the next line falls on the next moment still ahead. Times in nanoseconds.
class LoggerSchedule {
public:
    // Sleeps until the deadline on the time line, the processor idle; false when a stop ended
    // the sleep, at once or during it.
    using Sleep = std::function<bool(std::int64_t deadlineNs)>;

    // periodNs > 0.
    LoggerSchedule(std::int64_t firstNs, std::int64_t periodNs);

    // Once a line is written, sleeps until the next line's moment: on return timeLine has reached
    // it, and not the moment after it. False when a sleep was stopped.
    bool waitForTheNextLine(Clock& timeLine, const Sleep& sleepUntil);

private:
    // The moment of line `index`.
    std::int64_t momentNs(std::int64_t index) const { return firstNs_ + index * periodNs_; }
    // The first moment after the last line's that nowNs has not passed: nowNs itself is in time.
    std::int64_t nextIndex(std::int64_t nowNs) const;

    std::int64_t firstNs_;
    std::int64_t periodNs_;
    std::int64_t lastIndex_ = 0; // the moment of the last line written
};

} // namespace torvane
