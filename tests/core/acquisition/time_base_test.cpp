// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/acquisition/time_base.h"
#include "core/scope_state.h"

#include <cstdint>
#include <stdexcept>

#include <gtest/gtest.h>

namespace torvane {
namespace {

// The six rows themselves are checked through the window's time-base buttons, step by step.
TEST(TimeBaseTest, OnlyTheFastestThreeExpand)
{
    // Rows 1 to 3 keep or compress the samples, and the sampling check below relies on this split
    // to know which way to read a row's zoom.
    EXPECT_FALSE(isExpanded(1));
    EXPECT_FALSE(isExpanded(2));
    EXPECT_FALSE(isExpanded(3));
    EXPECT_TRUE(isExpanded(4));
    EXPECT_TRUE(isExpanded(5));
    EXPECT_TRUE(isExpanded(6));
}

TEST(TimeBaseTest, EveryRowAssumesOneSampleEveryTwoThirtyEighthsOfAMillisecond)
{
    const double msPerSample = 2.0 / kDivisionPx;
    for (const TimeBase& row : kTimeBases) {
        SCOPED_TRACE(row.baseTemps);
        // An expanded row spreads a sample over zoom columns, so a division holds fewer samples;
        // on the others a column holds zoom samples. The cast keeps the division from truncating.
        const double samplesPerDivision = isExpanded(row.baseTemps)
                                              ? static_cast<double>(kDivisionPx) / row.zoom
                                              : static_cast<double>(kDivisionPx) * row.zoom;
        EXPECT_DOUBLE_EQ(static_cast<double>(row.msDiv) / samplesPerDivision, msPerSample);
    }
}

TEST(TimeBaseTest, IndexOutsideTheTableIsRefused)
{
    EXPECT_THROW(timeBase(kSlowestTimeBase - 1), std::out_of_range);
    EXPECT_THROW(timeBase(kFastestTimeBase + 1), std::out_of_range);
    // Written as a subtraction because 2147483648 does not fit an int.
    EXPECT_THROW(timeBase(-2147483647 - 1), std::out_of_range);
}

} // namespace
} // namespace torvane
