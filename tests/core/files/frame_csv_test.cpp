// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/frame_csv.h"
#include "core/text/plain_number.h"
#include "support/ramp_frame.h"
#include "support/text_lines.h"

#include <array>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::linesOf;
using testing::rampFrame;

TEST(FixedPointTest, WritesExactlyTheDecimalsAskedFor)
{
    struct Case {
        std::int64_t value;
        int decimals;
        const char* text;
    };
    // The value counts units of the last decimal. -5 with 2 decimals has a whole part of 0, which
    // carries no sign, so the minus must come from the value itself. The smallest 64-bit value has
    // no positive counterpart in that type, so plain negation would overflow.
    const Case cases[] = {
        {0, 6, "0.000000"},
        {52632, 6, "0.052632"},
        {147315789, 6, "147.315789"},
        {200, 2, "2.00"},
        {4, 2, "0.04"},
        {512, 2, "5.12"},
        {-5, 2, "-0.05"},
        {-1234, 2, "-12.34"},
        {7, 0, "7"},
        {std::numeric_limits<std::int64_t>::min(), 2, "-92233720368547758.08"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(fixedPoint(c.value, c.decimals), c.text);
    }
}

TEST(FixedDecimalsTest, RoundsToTheDecimalsAndWritesZeroWithoutASign)
{
    struct Case {
        double value;
        int decimals;
        const char* text;
    };
    // The sign is settled after rounding: -0.0004 rounds to 0.000 and loses it, -3.0104 keeps it.
    // 0.00000049 is 4.9 units of the seventh decimal, which rounds to 5.
    const Case cases[] = {
        {52.614, 2, "52.61"}, {-3.0104, 3, "-3.010"}, {-0.0004, 3, "0.000"},
        {-0.0, 1, "0.0"},     {-0.4, 0, "0"},         {0.00000049, 7, "0.0000005"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(fixedDecimals(c.value, c.decimals), c.text) << c.value;
    }
}

TEST(FrameCsvTest, HasTheHeaderAndOneLfTerminatedLinePerSample)
{
    const FrameSamples frame = rampFrame();
    const std::string csv = frameCsv(frame);
    EXPECT_EQ(csv.find('\r'), std::string::npos);
    // back() on an empty string is undefined, so the test must stop here if nothing was written.
    ASSERT_FALSE(csv.empty());
    EXPECT_EQ(csv.back(), '\n');
    const std::vector<std::string> lines = linesOf(csv);
    ASSERT_EQ(lines.size(), 1U + kSamplesPerFrame);
    EXPECT_EQ(lines[0], "sample,time_ms,value,volts");
    EXPECT_EQ(lines[1], "0,0.000000,1,0.04");
    EXPECT_EQ(lines[2], "1,0.052632,2,0.08");
    // 19 samples last exactly 1 ms.
    EXPECT_EQ(lines[20], "19,1.000000,20,0.80");
    EXPECT_EQ(lines[128], "127,6.684211,128,5.12");
    // The ramp repeats after 128 values: 2799 % 128 = 111, so the last value is 112, or 4.48 V.
    EXPECT_EQ(lines[kSamplesPerFrame], "2799,147.315789,112,4.48");
}

// Every line against a reference worked out another way: the time from a double rounded to the
// nearest millionth, the volts from the value's hundredths.
TEST(FrameCsvTest, EveryLineHoldsItsIndexTimeValueAndVolts)
{
    const FrameSamples frame = rampFrame();
    const std::vector<std::string> lines = linesOf(frameCsv(frame));
    ASSERT_EQ(lines.size(), 1U + kSamplesPerFrame);
    for (int i = 0; i < kSamplesPerFrame; ++i) {
        const std::int32_t value = frame[static_cast<std::size_t>(i)];
        // A multiple of 1/19 never falls halfway between two whole numbers, so the way ties are
        // rounded cannot matter. Sample 1 gives 52631.58, hence 52632 and 0.052632 ms.
        const auto millionths = static_cast<long long>(std::llround(i * 1e6 / 19.0));
        char expected[64];
        // A unit is 4 hundredths of a volt: 128 gives 512, split into 5 and 12. The padding to six
        // and two digits keeps leading zeros, as in 0.04.
        std::snprintf(expected, sizeof expected, "%d,%lld.%06lld,%d,%d.%02d", i,
                      millionths / 1000000, millionths % 1000000, value, value * 4 / 100,
                      value * 4 % 100);
        ASSERT_EQ(lines[static_cast<std::size_t>(i) + 1], expected) << "sample " << i;
    }
}

TEST(FrameCsvTest, ADcFrameGivesOneValueOnEveryLine)
{
    FrameSamples frame{};
    frame.fill(65);
    const std::vector<std::string> lines = linesOf(frameCsv(frame));
    ASSERT_EQ(lines.size(), 1U + kSamplesPerFrame);
    for (std::size_t i = 1; i < lines.size(); ++i) {
        ASSERT_TRUE(lines[i].ends_with(",65,2.60")) << lines[i];
    }
}

TEST(FrameCsvTest, SeveralFramesCarryTheirNumberFirst)
{
    const FrameSamples frame = rampFrame();
    std::string csv = frameCsvHeader(FrameColumn::With);
    appendFrameCsv(csv, frame, FrameColumn::With, 0);
    appendFrameCsv(csv, frame, FrameColumn::With, 1);
    const std::vector<std::string> lines = linesOf(csv);
    ASSERT_EQ(lines.size(), 1U + 2 * kSamplesPerFrame);
    EXPECT_EQ(lines[0], "frame,sample,time_ms,value,volts");
    EXPECT_EQ(lines[1], "0,0,0.000000,1,0.04");
    EXPECT_EQ(lines[kSamplesPerFrame], "0,2799,147.315789,112,4.48");
    EXPECT_EQ(lines[kSamplesPerFrame + 1], "1,0,0.000000,1,0.04");
    EXPECT_EQ(lines[2 * kSamplesPerFrame], "1,2799,147.315789,112,4.48");
}

// Users run French and German desktops, whose numbers take a decimal comma.
TEST(FrameCsvTest, IsTheSameUnderEveryRegionalSetting)
{
    const FrameSamples frame = rampFrame();
    const std::string inC = frameCsv(frame);
    for (const char* name : {"fr_FR.UTF-8", "de_DE.UTF-8", "en_US.UTF-8"}) {
        if (std::setlocale(LC_ALL, name) == nullptr) {
            // A locale that is not installed leaves the current one in place, so there is nothing
            // new to compare.
            continue;
        }
        // An ASSERT would return from the test here and leave the locale changed for the tests
        // that run after it.
        EXPECT_EQ(frameCsv(frame), inC) << name;
    }
    std::setlocale(LC_ALL, "C");
}

} // namespace
} // namespace torvane
