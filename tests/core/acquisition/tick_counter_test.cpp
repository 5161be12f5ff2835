// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/acquisition/tick_counter.h"

#include <cstdint>

#include <gtest/gtest.h>

namespace torvane {
namespace {

TEST(TickWaitOver, ComparesTheWrappingDifferenceAsASignedNumber)
{
    struct Case {
        std::uint32_t start;
        std::uint32_t now;
        std::int32_t ms;
        bool expected;
    };
    const Case cases[] = {
        {100, 100, 0, true}, // a wait of 0 ms is over at once
        {100, 109, 10, false},       {100, 110, 10, true},
        {100, 5000, 10, true},       {0xFFFFFFF0U, 0xFFFFFFFFU, 20, false},
        {0xFFFFFFF0U, 3, 20, false}, // 19 ms, across the wrap
        {0xFFFFFFF0U, 4, 20, true},  // 20 ms, across the wrap
        {0xFFFFFFFFU, 0, 1, true},   {100, 100, -5, true},
        {100, 99, 0, false}, // now a tick before start: -1 ms elapsed
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tickWaitOver(c.start, c.now, c.ms), c.expected)
            << "start " << c.start << ", now " << c.now << ", wait " << c.ms;
    }
}

} // namespace
} // namespace torvane
