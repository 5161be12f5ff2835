// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/logger_csv.h"
#include "support/c_locale.h"
#include "support/sine_measures.h"

#include <string>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::sineMeasures;

// Pins the exact text of the logger's CSV: its header, whole data lines, and a line written under
// several C library locales. The expected strings are spelled out in full, so a change of column
// order, decimals, rounding or clock format fails a test. Data lines are appended to a string the
// caller owns and end in a newline, as the header does.
TEST(LoggerCsvTest, TheHeaderNamesTheColumns)
{
    EXPECT_EQ(loggerCsvHeader(), "frame,time_s,vmin,vmax,vpp,vmean,vrms,frequency_hz,period_ms,"
                                 "duty_percent,late_samples,clock\n");
}

TEST(LoggerCsvTest, LinesOfFrames)
{
    struct Case {
        const char* what;
        LoggerLine line;
        const char* expected;
    };
    // Frequency, period and duty keep their defaults, which the last case expects as empty fields,
    // not as zeros.
    FrameMeasures dc;
    dc.vmaxV = dc.vminV = dc.vmoyV = dc.veffV = 2.56;
    // 2027-01-02T15:38:25Z, in Paris.
    const LocalTime paris{1'798'904'305, 3600};
    // 6150 s is 1 h 42 min 30 s, which takes the local clock from 16:38:25 to 18:20:55.
    const LocalTime parisLater{1'798'904'305 + 6150, 3600};
    // A late count of 0 prints as 0, while nullopt leaves its field empty. 160'000'500 ns is
    // 160000.5 us, and the half goes up to 0.160001 s.
    const Case cases[] = {
        {"the first frame",
         {0, 0, sineMeasures(), 0, paris},
         "0,0.000000,0.56,4.56,4.00,2.56,2.93,250.0,4.000,50.0,0,2027-01-02T16:38:25+01:00\n"},
        {"a later frame, late samples",
         {41, 6'150'123'456'000, sineMeasures(), 12, parisLater},
         "41,6150.123456,0.56,4.56,4.00,2.56,2.93,250.0,4.000,50.0,12,2027-01-02T18:20:55+01:00\n"},
        {"time rounded to the microsecond",
         {1, 160'000'500, sineMeasures(), 0, paris},
         "1,0.160001,0.56,4.56,4.00,2.56,2.93,250.0,4.000,50.0,0,2027-01-02T16:38:25+01:00\n"},
        {"no period, not paced, in St. John's",
         {2, 320'000'000, dc, std::nullopt, {1'798'904'305, -12'600}},
         "2,0.320000,2.56,2.56,0.00,2.56,2.56,,,,,2027-01-02T12:08:25-03:30\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string csv;
        appendLoggerLine(csv, c.line);
        EXPECT_EQ(csv, c.expected);
    }
}

// Under every desktop's C library locale, some with a decimal comma, the file keeps its point.
class LoggerCsvUnderALocale : public testing::UnderCLocale {};

TEST_P(LoggerCsvUnderALocale, KeepsThePoint)
{
    // A decimal comma would also split one number over two columns, as in 0,480000.
    std::string csv;
    appendLoggerLine(csv, {3, 480'000'000, sineMeasures(), 0, {0, 0}});
    EXPECT_EQ(csv, "3,0.480000,0.56,4.56,4.00,2.56,2.93,250.0,4.000,50.0,0,"
                   "1970-01-01T00:00:00+00:00\n");
}

INSTANTIATE_TEST_SUITE_P(Desktops, LoggerCsvUnderALocale, ::testing::ValuesIn(testing::kCLocales),
                         testing::localeTestName);

} // namespace
} // namespace torvane
