// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/frame_timing.h"
#include "support/c_locale.h"

#include <chrono>
#include <string>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using FrameTimingLine = testing::UnderCLocale;

TEST_P(FrameTimingLine, WritesMillisecondsAndMicrosecondsPerSampleWithAPoint)
{
    using Microseconds = std::chrono::duration<double, std::micro>;
    struct Case {
        Microseconds took;
        std::string line;
    };
    const Case cases[] = {
        {Microseconds{150514.0}, "torvane: frame sampled in 150.514 ms, 53.76 us per sample\n"},
        {Microseconds{147280.0}, "torvane: frame sampled in 147.280 ms, 52.60 us per sample\n"},
        {Microseconds{0.0}, "torvane: frame sampled in 0.000 ms, 0.00 us per sample\n"},
        {Microseconds{2800.0}, "torvane: frame sampled in 2.800 ms, 1.00 us per sample\n"},
        {Microseconds{72800000000.0},
         "torvane: frame sampled in 72800000.000 ms, 26000000.00 us per sample\n"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(frameTimingLine(c.took), c.line) << c.took.count() << " us";
}

INSTANTIATE_TEST_SUITE_P(Locales, FrameTimingLine, ::testing::ValuesIn(testing::kCLocales),
                         testing::localeTestName);

} // namespace
} // namespace torvane
