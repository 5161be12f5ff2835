// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/acquisition/virtual_clock.h"

#include <algorithm>

namespace torvane {

void VirtualClock::waitUntil(std::int64_t deadlineNs)
{
    // A deadline already past changes nothing: at 500, waiting until 300 stays at 500.
    nowNs_ = std::max(nowNs_, deadlineNs);
}

} // namespace torvane
