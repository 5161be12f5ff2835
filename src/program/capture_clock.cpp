// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/capture_clock.h"

#include "core/time_units.h"

#include <cerrno>
#include <ctime>
#include <poll.h>

namespace torvane {

SystemCaptureClock::SystemCaptureClock(StopSignalCatch& stopSignals)
    : stopSignals_(stopSignals)
{
    // localtime_r need not read the zone itself.
    ::tzset();
}

LocalTime SystemCaptureClock::localTime()
{
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    ::localtime_r(&now.tv_sec, &local);
    return {static_cast<std::int64_t>(now.tv_sec), static_cast<std::int32_t>(local.tm_gmtoff)};
}

bool SystemCaptureClock::sleepUntil(Clock& timeLine, std::int64_t deadlineNs)
{
    // The stop signal's pipe stays readable once a stop has come, as nothing drains it here: a
    // stop that came between the check and the sleep ends the sleep too, which a plain sleep
    // that the signal interrupts could not promise.
    pollfd stop{stopSignals_.wakeUpDescriptor(), POLLIN, 0};
    for (;;) {
        if (stopSignals_.requested()) {
            return false;
        }
        const std::int64_t leftNs = deadlineNs - timeLine.nowNs();
        if (leftNs <= 0) {
            return true;
        }
        const timespec left{static_cast<std::time_t>(leftNs / kNsPerS),
                            static_cast<long>(leftNs % kNsPerS)};
        if (::ppoll(&stop, 1, &left, nullptr) < 0 && errno != EINTR) {
            // Short of the kernel's memory: the time line's own sleep still keeps the moment,
            // though no stop ends it.
            timeLine.sleepUntil(deadlineNs);
        }
    }
}

} // namespace torvane
