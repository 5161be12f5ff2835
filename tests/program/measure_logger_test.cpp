// SPDX-License-Identifier: GPL-3.0-or-later
// What the logger (--capture FILE --measure) writes, on frames whose timing the test controls:
// the simulated converter's 250 Hz sine on a virtual clock, where the machine's load holds no
// sample up and changes no value.
#include "core/acquisition/virtual_clock.h"
#include "ports/simulated_converter.h"
#include "program/capture.h"
#include "support/file_bytes.h"
#include "support/scratch_folder.h"
#include "support/text_lines.h"

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::fieldsOf;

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
        StopSignalCatch stopSignals;
        ASSERT_EQ(runCapture(converter, commandLine, stopSignals), 0);
        const std::vector<std::string> lines = testing::linesOf(testing::fileBytes(file));
        ASSERT_EQ(lines.size(), c.times.size() + 1);
        EXPECT_EQ(lines.front(), "frame,time_s,vmin,vmax,vpp,vmean,vrms,frequency_hz,period_ms,"
                                 "duty_percent,late_samples");
        for (std::size_t frame = 0; frame < c.times.size(); ++frame) {
            std::vector<std::string> fields = fieldsOf(lines[frame + 1]);
            ASSERT_EQ(fields.size(), 11U) << lines[frame + 1];
            // The sine's RMS, sqrt(2.56² + 2²/2) = 2.9247 V, lies on the rounding boundary:
            // which way it goes depends on the phase the frame starts at.
            EXPECT_TRUE(fields[6] == "2.92" || fields[6] == "2.93") << fields[6];
            fields.erase(fields.begin() + 6);
            EXPECT_EQ(fields, (std::vector<std::string>{std::to_string(frame), c.times[frame],
                                                        "0.56", "4.56", "4.00", "2.56", "250.0",
                                                        "4.000", "50.0", c.late}));
        }
    }
}

} // namespace
} // namespace torvane
