// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/spin_text.h"

#include <climits>
#include <cstdint>
#include <string_view>

#include <gtest/gtest.h>

namespace torvane {
namespace {

TEST(ParseSpinText, ReadsASigned32BitIntegerAfterLeadingBlanksAndCountsAnythingElseAsZero)
{
    struct Case {
        std::string_view text;
        std::int32_t expected;
    };
    const Case cases[] = {
        {"", 0},
        {"-", 0},
        {"+", 0},
        {"12", 12},
        {"-999", -999},
        {"+25", 25},
        {"007", 7},
        {"1.5", 0},
        {"1,5", 0},
        {"1e3", 0},
        {"0x10", 0},
        {"12a", 0},
        {"a12", 0},
        {"+-5", 0},
        {"--5", 0},
        {"- 5", 0},
        {"2147483647", INT32_MAX},
        {"-2147483648", INT32_MIN},
        {"2147483648", 0},
        {"-2147483649", 0},
        {"99999999999999999999", 0},
        {" 7", 7},
        {"\t-30", -30},
        {" \t+25", 25},
        {"7 ", 0},
        {"\t-30\t", 0},
        {" 7 ", 0},
        {"   ", 0},
        {"1 2", 0},
        {"7\n", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(parseSpinText(c.text), c.expected) << '"' << c.text << '"';
    }
}

TEST(StepSpinValue, AddsTenPerStepAndWrapsAtTheEndsOfTheRange)
{
    struct Case {
        std::int32_t value;
        int steps;
        std::int32_t expected;
    };
    const Case cases[] = {
        {0, 1, 10},
        {0, -1, -10},
        {5, 3, 35},
        {-1000, 0, -1000},
        {INT32_MAX, 1, INT32_MIN + 9},
        {INT32_MIN, -1, INT32_MAX - 9},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(stepSpinValue(c.value, c.steps), c.expected) << c.value << " stepped " << c.steps;
    }
}

} // namespace
} // namespace torvane
