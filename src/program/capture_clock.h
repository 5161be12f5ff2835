// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/acquisition/clock.h"
#include "core/text/local_time.h"
#include "program/stop_signal_catch.h"

#include <cstdint>

namespace torvane {

// What the capture reads of the time beside its frames, and how it waits between the data
// logger's lines: the system's clocks in the program, a virtual time line in tests.
class CaptureClock {
public:
    virtual ~CaptureClock() = default;
    // The wall clock and the local time zone's offset now: read with each frame's start.
    virtual LocalTime localTime() = 0;
    // Returns true once timeLine has reached deadlineNs, leaving the processor idle meanwhile;
    // false as soon as a stop signal has come, before the wait or during it.
    virtual bool sleepUntil(Clock& timeLine, std::int64_t deadlineNs) = 0;

protected:
    CaptureClock() = default;
    CaptureClock(const CaptureClock&) = default;
    CaptureClock& operator=(const CaptureClock&) = default;
};

// The system's clocks: CLOCK_REALTIME and the time zone of TZ (or /etc/localtime) as the C
// library reads it at the first reading; sleeps that a stop caught by stopSignals ends at once,
// the signal sent before the sleep began included. A time line that follows the monotonic clock,
// as the machine's and the simulated converter's do, is slept on in its own nanoseconds.
class SystemCaptureClock final : public CaptureClock {
public:
    explicit SystemCaptureClock(StopSignalCatch& stopSignals);

    LocalTime localTime() override;
    bool sleepUntil(Clock& timeLine, std::int64_t deadlineNs) override;

private:
    StopSignalCatch& stopSignals_;
};

} // namespace torvane
