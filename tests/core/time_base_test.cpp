// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/scope_state.h"
#include "core/time_base.h"

#include <cstdint>
#include <stdexcept>

#include <gtest/gtest.h>

namespace torvane {
namespace {

TEST(TimeBaseTest, RowsFromSlowestToFastest)
{
    struct Row {
        std::int32_t zoom;
        float msDiv;
    };
    const Row expected[] = {{4, 8.0F}, {2, 4.0F}, {1, 2.0F}, {2, 1.0F}, {4, 0.5F}, {8, 0.25F}};
    for (std::int32_t index = kSlowestTimeBase; index <= kFastestTimeBase; ++index) {
        SCOPED_TRACE(index);
        const TimeBase& row = timeBase(index);
        const Row& want = expected[index - kSlowestTimeBase];
        EXPECT_EQ(row.baseTemps, index);
        EXPECT_EQ(row.zoom, want.zoom);
        EXPECT_EQ(row.msDiv, want.msDiv);
    }
}

TEST(TimeBaseTest, OnlyTheFastestThreeExpand)
{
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
    EXPECT_THROW(timeBase(-2147483647 - 1), std::out_of_range);
}

} // namespace
} // namespace torvane
