// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/local_time.h"

#include "core/text/plain_number.h"

#include <chrono>
#include <cstdlib>

namespace torvane {

namespace {

constexpr std::int64_t kSecondsPerMinute = 60;
constexpr std::int64_t kMinutesPerHour = 60;
constexpr std::int64_t kSecondsPerHour = kMinutesPerHour * kSecondsPerMinute;
constexpr std::int64_t kSecondsPerDay = 24 * kSecondsPerHour;

// value, 0 or more, with at least that many digits, zeros in front: the fields of a date and a
// time.
void appendDigits(std::string& out, std::int64_t value, std::size_t digits)
{
    std::string number;
    appendInteger(number, value);
    if (number.size() < digits) {
        out.append(digits - number.size(), '0');
    }
    out += number;
}

} // namespace

std::string isoLocalTime(const LocalTime& time)
{
    const std::int64_t local = time.epochSeconds + time.utcOffsetSeconds;
    // The day starts at midnight before 1970 too: the seconds into it are never negative.
    std::int64_t day = local / kSecondsPerDay;
    std::int64_t second = local % kSecondsPerDay;
    if (second < 0) {
        --day;
        second += kSecondsPerDay;
    }
    const std::chrono::year_month_day date{std::chrono::sys_days{std::chrono::days{day}}};
    std::string text;
    appendDigits(text, static_cast<int>(date.year()), 4);
    text += '-';
    appendDigits(text, static_cast<unsigned>(date.month()), 2);
    text += '-';
    appendDigits(text, static_cast<unsigned>(date.day()), 2);
    text += 'T';
    appendDigits(text, second / kSecondsPerHour, 2);
    text += ':';
    appendDigits(text, second % kSecondsPerHour / kSecondsPerMinute, 2);
    text += ':';
    appendDigits(text, second % kSecondsPerMinute, 2);
    text += time.utcOffsetSeconds < 0 ? '-' : '+';
    const std::int64_t offsetMinutes =
        std::abs(std::int64_t{time.utcOffsetSeconds}) / kSecondsPerMinute;
    appendDigits(text, offsetMinutes / kMinutesPerHour, 2);
    text += ':';
    appendDigits(text, offsetMinutes % kMinutesPerHour, 2);
    return text;
}

} // namespace torvane
