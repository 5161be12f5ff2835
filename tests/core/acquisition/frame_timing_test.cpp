// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/acquisition/frame_timing.h"
#include "support/c_locale.h"

#include <string>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using FrameTimingLine = testing::UnderCLocale;

// The mean interval runs from the first sample's start to the last's, over 2799 intervals; the
// frame's time from its first access to just after its last; one late sample is a sample.
TEST_P(FrameTimingLine, WritesMillisecondsAndMicrosecondsPerSampleWithAPoint)
{
    struct Case {
        FrameTiming frame;
        std::string line;
    };
    const Case cases[] = {
        {{0, 150'466'000, 150'514'000},
         "torvane: frame sampled in 150.514 ms, 53.76 us per sample, 0 late samples\n"},
        {{5'000, 147'316'579, 147'368'000, 1},
         "torvane: frame sampled in 147.363 ms, 52.63 us per sample, 1 late sample\n"},
        {{0, 0, 0}, "torvane: frame sampled in 0.000 ms, 0.00 us per sample, 0 late samples\n"},
        {{-2'000, 2'797'000, 2'800'000, 2},
         "torvane: frame sampled in 2.802 ms, 1.00 us per sample, 2 late samples\n"},
        {{0, 72'774'000'000'000, 72'800'000'000'000, 2799},
         "torvane: frame sampled in 72800000.000 ms, 26000000.00 us per sample, 2799 late "
         "samples\n"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(frameTimingLine(c.frame), c.line)
            << c.frame.startNs << ' ' << c.frame.lastStartNs << ' ' << c.frame.endNs;
    }
}

INSTANTIATE_TEST_SUITE_P(Locales, FrameTimingLine, ::testing::ValuesIn(testing::kCLocales),
                         testing::localeTestName);

} // namespace
} // namespace torvane
