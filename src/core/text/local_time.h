// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>

namespace torvane {

// A reading of the wall clock as the place it was read in tells the time: the moment, and how far
// the local time there and then ran ahead of UTC. The time zone is the reader's business; this
// only holds what it answered.
struct LocalTime {
    std::int64_t epochSeconds = 0;     // whole seconds since 1970-01-01T00:00:00Z
    std::int32_t utcOffsetSeconds = 0; // +3600 in Paris in winter, -12600 in St. John's
};

// The local date and time to the second in ISO 8601, with the numeric offset and a colon in it:
// "2027-01-02T16:38:25+01:00", UTC as "+00:00". The year of 0 to 9999 takes four digits. The
// seconds of an offset, which only the local mean times of the nineteenth century have, are left
// out of it, and kept in the time.
std::string isoLocalTime(const LocalTime& time);

} // namespace torvane
