// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/measure/cursor_time_readout.h"
#include "support/c_locale.h"
#include "support/number_formats.h"

#include <array>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::kEnglish;
using testing::kFrench;

// The numbers that follow the fixed texts of the four panels.
struct ReadoutCase {
    std::int32_t x1;
    std::int32_t x2;
    float msDiv;
    std::array<std::string, 4> french;
    std::array<std::string, 4> english;
};

std::array<std::string, kCursorTimePanels> panelTexts(const std::array<std::string, 4>& numbers)
{
    return {"T1 = " + numbers[0], "T2 = " + numbers[1], "T2 - T1 =  " + numbers[2] + " mS",
            "F = " + numbers[3] + " Hz "};
}

// The texts depend on the separators given, never on the C library's locale.
using TextesTempsCurseursTest = testing::UnderCLocale;

TEST_P(TextesTempsCurseursTest, ShowsTimesDifferenceAndFrequency)
{
    const ReadoutCase cases[] = {
        // The cursors' start columns at 2 ms per division.
        {114, 266, 2.0F, {"6", "14", "8", "125"}, {"6", "14", "8", "125"}},
        // T2 left of T1: negative difference and frequency.
        {100, 50, 2.0F, {"5,26", "2,63", "-2,63", "-380"}, {"5.26", "2.63", "-2.63", "-380"}},
        {114, 266, 8.0F, {"24", "56", "32", "31"}, {"24", "56", "32", "31"}},
        // 0.125 ms: a half, rounded away from zero.
        {19, 0, 0.25F, {"0,13", "0", "-0,13", "-8000"}, {"0.13", "0", "-0.13", "-8000"}},
        // Adjacent columns at the fastest time base give the highest frequency.
        {0, 1, 0.25F, {"0", "0,01", "0,01", "152000"}, {"0", "0.01", "0.01", "152000"}},
        // The whole screen at the slowest time base gives the lowest.
        {0, 377, 8.0F, {"0", "79,37", "79,37", "13"}, {"0", "79.37", "79.37", "13"}},
    };
    for (const ReadoutCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.x1) + " / " + std::to_string(c.x2) + " at " +
                     std::to_string(c.msDiv));
        EXPECT_EQ(textesTempsCurseurs(c.x1, c.x2, c.msDiv, kFrench).panels, panelTexts(c.french));
        EXPECT_EQ(textesTempsCurseurs(c.x1, c.x2, c.msDiv, kEnglish).panels, panelTexts(c.english));
    }
}

TEST_P(TextesTempsCurseursTest, EqualColumnsShowNoFrequencyInsteadOfDividingByZero)
{
    const CursorTimeReadout startColumn = textesTempsCurseurs(114, 114, 2.0F, kFrench);
    EXPECT_EQ(startColumn.panels, (std::array<std::string, kCursorTimePanels>{
                                      "T1 = 6", "T2 = 6", "T2 - T1 =  0 mS", "F = ---- Hz "}));

    const CursorTimeReadout leftEdge = textesTempsCurseurs(0, 0, 0.25F, kEnglish);
    EXPECT_EQ(leftEdge.panels, (std::array<std::string, kCursorTimePanels>{
                                   "T1 = 0", "T2 = 0", "T2 - T1 =  0 mS", "F = ---- Hz "}));

    const CursorTimeReadout rightEdge = textesTempsCurseurs(377, 377, 8.0F, kFrench);
    EXPECT_EQ(rightEdge.panels,
              (std::array<std::string, kCursorTimePanels>{"T1 = 79,37", "T2 = 79,37",
                                                          "T2 - T1 =  0 mS", "F = ---- Hz "}));
}

INSTANTIATE_TEST_SUITE_P(Locales, TextesTempsCurseursTest, ::testing::ValuesIn(testing::kCLocales),
                         testing::localeTestName);

} // namespace
} // namespace torvane
