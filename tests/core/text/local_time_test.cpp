// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/local_time.h"

#include <gtest/gtest.h>

namespace torvane {
namespace {

TEST(LocalTime, IsoDateAndTimeWithTheOffset)
{
    struct Case {
        const char* what;
        LocalTime time;
        const char* expected;
    };
    // 2027-01-02T15:38:25Z, seen from several places.
    constexpr std::int64_t kWinterAfternoon = 1'798'904'305;
    const Case cases[] = {
        {"the epoch in UTC", {0, 0}, "1970-01-01T00:00:00+00:00"},
        {"Paris in winter", {kWinterAfternoon, 3600}, "2027-01-02T16:38:25+01:00"},
        {"Paris in summer", {1'815'545'700, 7200}, "2027-07-14T08:15:00+02:00"},
        {"St. John's, three and a half hours behind",
         {kWinterAfternoon, -12'600},
         "2027-01-02T12:08:25-03:30"},
        {"Kathmandu, a quarter past", {kWinterAfternoon, 20'700}, "2027-01-02T21:23:25+05:45"},
        {"the new year already, ahead of UTC", {1'798'759'800, 3600}, "2027-01-01T00:30:00+01:00"},
        {"the old year still, behind UTC", {1'798'768'800, -12'600}, "2026-12-31T22:30:00-03:30"},
        {"a leap day", {1'835'438'400, 0}, "2028-02-29T12:00:00+00:00"},
        {"the second before the epoch", {-1, 0}, "1969-12-31T23:59:59+00:00"},
        {"behind by less than an hour, Monrovia's -00:44:30",
         {44'625'600, -2670},
         "1971-06-01T11:15:30-00:44"},
        {"Paris's local mean time, +00:09:21", {-2'208'988'800, 561}, "1900-01-01T00:09:21+00:09"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(isoLocalTime(c.time), c.expected) << c.what;
    }
}

} // namespace
} // namespace torvane
