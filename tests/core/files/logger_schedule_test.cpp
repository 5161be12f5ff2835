// SPDX-License-Identifier: GPL-3.0-or-later
// The moments of the logger's lines under --every, on a virtual clock: frames that last what the
// test says, and sleeps that the test holds up past their deadline as a busy machine would.
#include "core/acquisition/virtual_clock.h"
#include "core/files/logger_schedule.h"
#include "core/time_units.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

namespace torvane {
namespace {

constexpr std::int64_t kMs = kNsPerMs;
constexpr std::int64_t kS = kNsPerS;
constexpr std::int64_t kPacedFrameNs = 147 * kMs;
constexpr std::int64_t kDayNs = 86'400 * kS;
// The first frame starts away from the clock's zero: the moments count from it.
constexpr std::int64_t kFirstNs = 7 * kS + 3;

struct Case {
    const char* what;
    std::int64_t periodNs;
    std::vector<std::int64_t> frameNs;  // how long each line's frame lasts
    std::vector<std::int64_t> holdUpNs; // how late each sleep ends past its deadline, 0 after
    std::vector<std::int64_t> startsNs; // when the lines' frames start, from the first's
};

// The lines' frames as the capture samples them: the first at once, each later one as the wait
// for its line ends.
std::vector<std::int64_t> lineStarts(const Case& c)
{
    VirtualClock clock;
    clock.waitUntil(kFirstNs);
    LoggerSchedule schedule(clock.nowNs(), c.periodNs);
    std::size_t sleeps = 0;
    const auto sleepUntil = [&](std::int64_t deadlineNs) {
        const std::int64_t holdUp = sleeps < c.holdUpNs.size() ? c.holdUpNs[sleeps] : 0;
        ++sleeps;
        clock.sleepUntil(deadlineNs + holdUp);
        return true;
    };
    std::vector<std::int64_t> starts;
    for (std::size_t line = 0; line < c.startsNs.size(); ++line) {
        if (line > 0 && !schedule.waitForTheNextLine(clock, sleepUntil)) {
            break;
        }
        starts.push_back(clock.nowNs() - kFirstNs);
        clock.sleepUntil(clock.nowNs() + c.frameNs[std::min(line, c.frameNs.size() - 1)]);
    }
    return starts;
}

TEST(LoggerSchedule, LinesOnTheMomentsFromTheFirstFrameMissedOnesSkipped)
{
    const Case cases[] = {
        {"frames shorter than the period: every moment",
         kS,
         {kPacedFrameNs},
         {},
         {0, kS, 2 * kS, 3 * kS}},
        {"a frame longer than the period skips the moment it covers",
         kS,
         {kPacedFrameNs, 1200 * kMs, kPacedFrameNs},
         {},
         {0, kS, 3 * kS, 4 * kS}},
        {"a frame of two and a half periods skips two, and none is caught up",
         kS,
         {2500 * kMs, kPacedFrameNs},
         {},
         {0, 3 * kS, 4 * kS, 5 * kS}},
        {"a frame that ends right on a moment keeps it", kS, {kS}, {}, {0, kS, 2 * kS}},
        {"a sleep held up within the period keeps its moment, and the next is back on time",
         kS,
         {kPacedFrameNs},
         {400 * kMs},
         {0, 1400 * kMs, 2 * kS}},
        {"a sleep held up past the next moment misses its own and that one",
         kS,
         {kPacedFrameNs},
         {0, 1300 * kMs},
         {0, kS, 4 * kS}},
        {"a sleep held up right to the next moment takes that one",
         kS,
         {kPacedFrameNs},
         {kS},
         {0, 2 * kS, 3 * kS}},
        {"half a second, the shortest period",
         kS / 2,
         {kPacedFrameNs},
         {},
         {0, kS / 2, kS, 3 * kS / 2}},
        {"half a second, a frame of 0.6 s", kS / 2, {600 * kMs}, {}, {0, kS, 2 * kS}},
        {"a day, the longest period", kDayNs, {kPacedFrameNs}, {}, {0, kDayNs, 2 * kDayNs}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(lineStarts(c), c.startsNs) << c.what;
    }
}

TEST(LoggerSchedule, AStoppedSleepEndsTheWaitWithoutALine)
{
    VirtualClock clock;
    LoggerSchedule schedule(clock.nowNs(), kS);
    std::vector<std::int64_t> deadlines;
    const auto stopped = [&](std::int64_t deadlineNs) {
        deadlines.push_back(deadlineNs);
        return false;
    };
    EXPECT_FALSE(schedule.waitForTheNextLine(clock, stopped));
    EXPECT_EQ(deadlines, std::vector<std::int64_t>{kS}) << "one sleep, for the first moment";
}

} // namespace
} // namespace torvane
