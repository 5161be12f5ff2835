// SPDX-License-Identifier: GPL-3.0-or-later
// What the logger (--capture FILE --measure) writes, on frames whose timing the test controls:
// the simulated converter's 250 Hz sine on a virtual clock, where the machine's load holds no
// sample up and changes no value, and a wall clock that moves with it.
#include "core/acquisition/virtual_clock.h"
#include "core/time_units.h"
#include "ports/simulated_converter.h"
#include "program/capture.h"
#include "support/file_bytes.h"
#include "support/logger_columns.h"
#include "support/scratch_folder.h"
#include "support/text_lines.h"
#include "support/virtual_capture_clock.h"

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::fieldsOf;
using testing::kClockColumn;
using testing::kColumns;
using testing::kHeader;
using testing::VirtualCaptureClock;

// The wall clock at the virtual time line's 0: 2027-01-02T16:38:25 in Paris.
constexpr LocalTime kStartInParis{1'798'904'305, 3600};
constexpr char kStartText[] = "2027-01-02T16:38:25+01:00";

// Three frames, each line as the converter's access time and the pacing make it: paced samples
// stand on the grid of 2/38 ms, none late, and a frame lasts 2799 intervals and its last
// sample's 26 accesses of 1.5 µs; accesses of 3 µs make a sample last 78 µs, too long for the
// pace, and all but the first of a frame come late; free-running, each sample follows the last
// after its accesses and has no time to be late for. Each frame starts as the last ends: the
// pause between them takes no time on the virtual clock. The sine reads the same on every grid.
TEST(MeasureLogger, OneLineOfTheSinesMeasuresPerFrame)
{
    struct Case {
        bool pacing;
        std::chrono::nanoseconds accessTime;
        std::vector<std::string> times;
        std::string late;
    };
    const Case cases[] = {
        {true, kDefaultAccessTime, {"0.000000", "0.147355", "0.294710"}, "0"},
        {true, std::chrono::nanoseconds{3'000}, {"0.000000", "0.218400", "0.436800"}, "2799"},
        {false, kDefaultAccessTime, {"0.000000", "0.109200", "0.218400"}, ""},
    };
    const testing::ScratchFolder folder;
    ASSERT_TRUE(folder.made());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.times.back());
        const std::string file = folder.file("log.csv");
        CommandLine commandLine;
        commandLine.capture = file;
        commandLine.measure = true;
        commandLine.frames = 3;
        commandLine.pacing = c.pacing;
        SimulatedConverter converter(SignalSettings{}, c.accessTime,
                                     std::make_unique<VirtualClock>());
        VirtualCaptureClock clock(*converter.timeLine(), kStartInParis);
        StopSignalCatch stopSignals;
        ASSERT_EQ(runCapture(converter, commandLine, stopSignals, clock), 0);
        const std::vector<std::string> lines = testing::linesOf(testing::fileBytes(file));
        ASSERT_EQ(lines.size(), c.times.size() + 1);
        EXPECT_EQ(lines.front(), kHeader);
        for (std::size_t frame = 0; frame < c.times.size(); ++frame) {
            std::vector<std::string> fields = fieldsOf(lines[frame + 1]);
            ASSERT_EQ(fields.size(), kColumns) << lines[frame + 1];
            // The sine's RMS, sqrt(2.56² + 2²/2) = 2.9247 V, lies on the rounding boundary:
            // which way it goes depends on the phase the frame starts at.
            EXPECT_TRUE(fields[6] == "2.92" || fields[6] == "2.93") << fields[6];
            fields.erase(fields.begin() + 6);
            EXPECT_EQ(fields, (std::vector<std::string>{std::to_string(frame), c.times[frame],
                                                        "0.56", "4.56", "4.00", "2.56", "250.0",
                                                        "4.000", "50.0", c.late, kStartText}));
        }
    }
}

struct Logged {
    int status = -1;
    std::vector<std::string> lines; // the file's, header included
    std::string said;               // on standard error
    std::vector<std::int64_t> sleepDeadlinesNs;
};

// The logger with --every on the 250 Hz sine, the capture clock's sleep of that number stopped.
Logged logEvery(std::int64_t everyNs, int frames, bool pacing, std::chrono::nanoseconds accessTime,
                std::optional<std::size_t> stoppedSleep = std::nullopt)
{
    const testing::ScratchFolder folder;
    EXPECT_TRUE(folder.made());
    const std::string file = folder.file("log.csv");
    CommandLine commandLine;
    commandLine.capture = file;
    commandLine.measure = true;
    commandLine.frames = frames;
    commandLine.everyNs = everyNs;
    commandLine.pacing = pacing;
    SimulatedConverter converter(SignalSettings{}, accessTime, std::make_unique<VirtualClock>());
    VirtualCaptureClock clock(*converter.timeLine(), kStartInParis);
    if (stoppedSleep) {
        clock.stopDuringSleep(*stoppedSleep);
    }
    StopSignalCatch stopSignals;
    Logged logged;
    ::testing::internal::CaptureStderr();
    logged.status = runCapture(converter, commandLine, stopSignals, clock);
    logged.said = ::testing::internal::GetCapturedStderr();
    logged.lines = testing::linesOf(testing::fileBytes(file));
    logged.sleepDeadlinesNs = clock.deadlinesNs();
    return logged;
}

// Each line's frame starts on its moment, the first frame's start plus a whole number of
// periods, and its clock is the wall clock there. A paced frame lasts 147 ms; free-running at
// 10 us an access, 0.728 s, longer than half a second: each covers the next moment, which is
// skipped.
TEST(MeasureLogger, EveryPeriodALineFromItsMoment)
{
    struct Case {
        const char* what;
        std::int64_t everyNs;
        bool pacing;
        std::chrono::nanoseconds accessTime;
        std::vector<std::string> times;
        std::vector<std::string> clocks;
    };
    constexpr std::int64_t kDayNs = 86'400 * kNsPerS;
    const Case cases[] = {
        {"every half second, the shortest period",
         kNsPerS / 2,
         true,
         kDefaultAccessTime,
         {"0.000000", "0.500000", "1.000000"},
         {kStartText, kStartText, "2027-01-02T16:38:26+01:00"}},
        {"every half second, frames of 0.728 s",
         kNsPerS / 2,
         false,
         std::chrono::nanoseconds{10'000},
         {"0.000000", "1.000000", "2.000000"},
         {kStartText, "2027-01-02T16:38:26+01:00", "2027-01-02T16:38:27+01:00"}},
        {"every day, the longest period",
         kDayNs,
         true,
         kDefaultAccessTime,
         {"0.000000", "86400.000000", "172800.000000"},
         {kStartText, "2027-01-03T16:38:25+01:00", "2027-01-04T16:38:25+01:00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const Logged logged = logEvery(c.everyNs, 3, c.pacing, c.accessTime);
        EXPECT_EQ(logged.status, 0) << logged.said;
        EXPECT_EQ(logged.said, "");
        ASSERT_EQ(logged.lines.size(), c.times.size() + 1);
        for (std::size_t line = 0; line < c.times.size(); ++line) {
            const std::vector<std::string> fields = fieldsOf(logged.lines[line + 1]);
            ASSERT_EQ(fields.size(), kColumns) << logged.lines[line + 1];
            EXPECT_EQ(fields[0], std::to_string(line));
            EXPECT_EQ(fields[1], c.times[line]);
            EXPECT_EQ(fields[kClockColumn], c.clocks[line]);
        }
        // No sleep after the last line.
        EXPECT_EQ(logged.sleepDeadlinesNs.size(), c.times.size() - 1);
    }
}

// A stop during the wait for a line ends the log at once, with the lines so far and the line on
// standard error that a stop after a frame gives.
TEST(MeasureLogger, AStopDuringTheWaitEndsTheLogWithTheLinesSoFar)
{
    struct Case {
        int frames;
        const char* said;
    };
    const Case cases[] = {
        {5, "torvane: capture stopped by a signal after 2 of 5 frames\n"},
        {0, "torvane: capture stopped by a signal after 2 frames\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.frames);
        const Logged logged = logEvery(60 * kNsPerS, c.frames, true, kDefaultAccessTime, 1);
        EXPECT_EQ(logged.status, 0);
        EXPECT_EQ(logged.said, c.said);
        ASSERT_EQ(logged.lines.size(), 3U);
        EXPECT_EQ(fieldsOf(logged.lines[2])[1], "60.000000");
        EXPECT_EQ(logged.sleepDeadlinesNs.size(), 2U);
    }
}

} // namespace
} // namespace torvane
