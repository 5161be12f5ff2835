// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/number_format.h"
#include "support/c_locale.h"
#include "support/number_formats.h"

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::kEnglish;
using testing::kFrench;

// Every table below runs under the C library's plain locale and under each desktop locale: the
// texts depend on the value and the separators given, never on the C library's decimal point.
using FormatFloatTest = testing::UnderCLocale;
using FloatToStrTest = testing::UnderCLocale;
using IntToStrTest = testing::UnderCLocale;

// One value, its text under French settings and under English settings.
struct FormatCase {
    const char* picture;
    long double value;
    std::string french;
    std::string english;
};

void expectFormats(const std::vector<FormatCase>& cases)
{
    for (const FormatCase& c : cases) {
        SCOPED_TRACE(std::string(c.picture) + " of " +
                     std::to_string(static_cast<double>(c.value)));
        EXPECT_EQ(FormatFloat(c.picture, c.value, kFrench), c.french);
        EXPECT_EQ(FormatFloat(c.picture, c.value, kEnglish), c.english);
    }
}

TEST_P(FormatFloatTest, TimePictureShowsUpToTwoDecimals)
{
    expectFormats({
        {"0.##", 6.0L, "6", "6"},
        {"0.##", 5.263157894736842L, "5,26", "5.26"},
        {"0.##", -2.631578947368421L, "-2,63", "-2.63"},
        {"0.##", 79.36842105263158L, "79,37", "79.37"},
        {"0.##", 1.5L, "1,5", "1.5"},
        {"0.##", 2.999L, "3", "3"},
        {"0.##", 0.004L, "0", "0"},
        {"0.##", 0.0L, "0", "0"},
        {"0.##", 1234567.891L, "1234567,89", "1234567.89"},
    });
}

TEST_P(FormatFloatTest, HalvesRoundAwayFromZero)
{
    expectFormats({
        {"0.##", 0.125L, "0,13", "0.13"},
        {"0.##", -0.125L, "-0,13", "-0.13"},
        {"0.##", 0.005L, "0,01", "0.01"},
        {"0.##", -0.005L, "-0,01", "-0.01"},
        {"####", 12.5L, "13", "13"},
        {"####", -12.5L, "-13", "-13"},
        {"####", 0.5L, "1", "1"},
        {"#,#0.00", 2.675L, "2,68", "2.68"},
    });
}

TEST_P(FormatFloatTest, RoundsTheEighteenDigitDecimalNotTheBinaryValue)
{
    // Both lie below 0.125 in binary; only the first reaches the half once written with 18 digits.
    expectFormats({
        {"0.##", 0.12499999999999999999L, "0,13", "0.13"},
        {"0.##", 0.124999999999999999L, "0,12", "0.12"},
        {"0.##", 19.0L * (1.0L / 38) * 0.25L, "0,13", "0.13"},
    });
}

TEST_P(FormatFloatTest, ValueRoundingToZeroHasNoSign)
{
    expectFormats({
        {"0.##", -0.001L, "0", "0"},
        {"0.##", -0.0L, "0", "0"},
        {"#,#0.00", -0.001L, "0,00", "0.00"},
        {"####", -0.4L, "", ""},
    });
}

TEST_P(FormatFloatTest, WholeNumberPictureWritesEveryDigitAndNothingForZero)
{
    expectFormats({
        {"####", 125.0L, "125", "125"},
        {"####", 152000.0L, "152000", "152000"},
        {"####", -380.0L, "-380", "-380"},
        {"####", 31.25L, "31", "31"},
        {"####", 12.6L, "13", "13"},
        {"####", 0.0L, "", ""},
        {"####", 0.4L, "", ""},
        {"####", 1e20L, "100000000000000000000", "100000000000000000000"},
        {"####", 1234567.0L, "1234567", "1234567"},
    });
}

TEST_P(FormatFloatTest, GroupedPictureKeepsTwoDecimalsAndGroupsThousands)
{
    expectFormats({
        // The pause between frames: slider position × 0.01.
        {"#,#0.00", 25 * 0.01L, "0,25", "0.25"},
        {"#,#0.00", 100 * 0.01L, "1,00", "1.00"},
        {"#,#0.00", 0 * 0.01L, "0,00", "0.00"},
        // The trigger level in volts: level × 5 × 0.008.
        {"#,#0.00", 25 * 5 * 0.008L, "1,00", "1.00"},
        {"#,#0.00", 128 * 5 * 0.008L, "5,12", "5.12"},
        {"#,#0.00", -1 * 5 * 0.008L, "-0,04", "-0.04"},
        {"#,#0.00", 999.0L, "999,00", "999.00"},
        {"#,#0.00", 1000.0L, "1\u00A0000,00", "1,000.00"},
        {"#,#0.00", 999.995L, "1\u00A0000,00", "1,000.00"},
        {"#,#0.00", -1234.5L, "-1\u00A0234,50", "-1,234.50"},
        {"#,#0.00", 1234567.891L, "1\u00A0234\u00A0567,89", "1,234,567.89"},
    });
}

TEST_P(FormatFloatTest, PictureLanguageBeyondTheReadouts)
{
    expectFormats({
        {"000", 7.0L, "007", "007"},
        {"000", 1234.0L, "1234", "1234"},
        {"#0#", 5.0L, "05", "05"},
        {"#,##0", 1234567.0L, "1\u00A0234\u00A0567", "1,234,567"},
        {"0,000", 12.0L, "0\u00A0012", "0,012"},
        {"0.0#", 1.0L, "1,0", "1.0"},
        {"0.0#", 1.25L, "1,25", "1.25"},
        {"#.##", 0.5L, ",5", ".5"},
        {"0", 2.5L, "3", "3"},
        {"0.", 2.5L, "3", "3"},
        {"0.000", -0.0004L, "0,000", "0.000"},
        {"0.000", 0.0005L, "0,001", "0.001"},
    });
}

TEST_P(FormatFloatTest, NonFiniteValuesAreNamed)
{
    const long double infinity = std::numeric_limits<long double>::infinity();
    expectFormats({
        {"0.##", infinity, "INF", "INF"},
        {"####", -infinity, "-INF", "-INF"},
        {"#,#0.00", std::numeric_limits<long double>::quiet_NaN(), "NAN", "NAN"},
    });
}

struct FloatToStrCase {
    long double value;
    std::string french;
    std::string english;
};

void expectGeneralForms(const std::vector<FloatToStrCase>& cases)
{
    for (const FloatToStrCase& c : cases) {
        SCOPED_TRACE(std::to_string(static_cast<double>(c.value)));
        EXPECT_EQ(FloatToStr(c.value, kFrench), c.french);
        EXPECT_EQ(FloatToStr(c.value, kEnglish), c.english);
    }
}

TEST_P(FloatToStrTest, TimeBaseLabels)
{
    expectGeneralForms({
        {8.0F, "8", "8"},
        {4.0F, "4", "4"},
        {2.0F, "2", "2"},
        {1.0F, "1", "1"},
        {0.5F, "0,5", "0.5"},
        {0.25F, "0,25", "0.25"},
    });
}

TEST_P(FloatToStrTest, FixedNotationWithFifteenSignificantDigits)
{
    expectGeneralForms({
        {0.0L, "0", "0"},
        {-0.0L, "0", "0"},
        {-2.5L, "-2,5", "-2.5"},
        {1.0L / 3, "0,333333333333333", "0.333333333333333"},
        {2.0L / 3, "0,666666666666667", "0.666666666666667"},
        {0.1F, "0,100000001490116", "0.100000001490116"},
        {1234567890.123456789L, "1234567890,12346", "1234567890.12346"},
        {999999999999999.0L, "999999999999999", "999999999999999"},
        {0.0001L, "0,0001", "0.0001"},
        {0.000442615029219009L, "0,000442615029219009", "0.000442615029219009"},
        {0.00009999999999999999L, "0,0001", "0.0001"},
    });
}

TEST_P(FloatToStrTest, ScientificNotationForVerySmallOrLargeValues)
{
    expectGeneralForms({
        {1e-6L, "1E-6", "1E-6"},
        {-1.5e-7L, "-1,5E-7", "-1.5E-7"},
        {0.0000442615029219009L, "4,42615029219009E-5", "4.42615029219009E-5"},
        {1e15L, "1E15", "1E15"},
        {9999999999999999.0L, "1E16", "1E16"},
        {1234567890123456.123L, "1,23456789012346E15", "1.23456789012346E15"},
        {1e100L, "1E100", "1E100"},
    });
}

TEST_P(FloatToStrTest, NonFiniteValuesAreNamed)
{
    const long double infinity = std::numeric_limits<long double>::infinity();
    expectGeneralForms({
        {infinity, "INF", "INF"},
        {-infinity, "-INF", "-INF"},
        {std::numeric_limits<long double>::quiet_NaN(), "NAN", "NAN"},
    });
}

TEST_P(IntToStrTest, WritesSignedDecimalDigits)
{
    EXPECT_EQ(IntToStr(0), "0");
    EXPECT_EQ(IntToStr(10), "10");
    EXPECT_EQ(IntToStr(-189), "-189");
    EXPECT_EQ(IntToStr(std::numeric_limits<std::int32_t>::max()), "2147483647");
    EXPECT_EQ(IntToStr(std::numeric_limits<std::int32_t>::min()), "-2147483648");
}

INSTANTIATE_TEST_SUITE_P(Locales, FormatFloatTest, ::testing::ValuesIn(testing::kCLocales),
                         testing::localeTestName);
INSTANTIATE_TEST_SUITE_P(Locales, FloatToStrTest, ::testing::ValuesIn(testing::kCLocales),
                         testing::localeTestName);
INSTANTIATE_TEST_SUITE_P(Locales, IntToStrTest, ::testing::ValuesIn(testing::kCLocales),
                         testing::localeTestName);

} // namespace
} // namespace torvane
