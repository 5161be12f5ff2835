// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/fourier_csv.h"
#include "support/c_locale.h"
#include "support/text_lines.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::fieldsOf;
using testing::linesOf;

// Bins 19 000 / 2800 Hz apart, as a frame's at 2/38 ms a sample, one of them at 0 V.
const SpectreVeff kSmall{.veff = {0.5, 1.0, 0.0, 0.001, 2.0, 1.2345678e-5},
                         .pasHz = 19000.0 / 2800.0,
                         .echantillons = 10};

const std::vector<std::string> kSmallLines{
    "frequency_hz,magnitude_dbv,magnitude_vrms",
    "0.000,-6.021,0.5000000",
    "6.786,0.000,1.0000000",
    "13.571,,0.0000000",
    "20.357,-60.000,0.0010000",
    "27.143,6.021,2.0000000",
    "33.929,-98.170,0.0000123",
};

// Users run French and German desktops, whose C library writes numbers with a decimal comma.
using FourierCsv = testing::UnderCLocale;

TEST_P(FourierCsv, HoldsEachBinsFrequencyAndLevelWithAPoint)
{
    const std::string csv = spectreCsv(kSmall);
    EXPECT_EQ(linesOf(csv), kSmallLines);
    EXPECT_TRUE(csv.ends_with("\n"));
    EXPECT_EQ(csv.find('\r'), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Locales, FourierCsv, ::testing::ValuesIn(testing::kCLocales),
                         testing::localeTestName);

// A frame of 2800 samples has 1401 bins, the last at half the sampling rate.
TEST(FourierCsvTest, HasTheHeaderThenOneLineOfThreeFieldsABin)
{
    for (const std::size_t bins : {std::size_t{0}, std::size_t{1}, std::size_t{1401}}) {
        SCOPED_TRACE(bins);
        const SpectreVeff spectre{.veff = std::vector<double>(bins, 0.25),
                                  .pasHz = 19000.0 / 2800.0};
        const std::vector<std::string> lines = linesOf(spectreCsv(spectre));
        ASSERT_EQ(lines.size(), bins + 1);
        EXPECT_EQ(lines.front(), kSmallLines.front());
        for (std::size_t k = 1; k < lines.size(); ++k) {
            ASSERT_EQ(fieldsOf(lines[k]).size(), 3U) << lines[k];
            ASSERT_TRUE(lines[k].ends_with(",-12.041,0.2500000")) << lines[k];
        }
        if (bins == 1401) {
            EXPECT_EQ(lines.back(), "9500.000,-12.041,0.2500000");
        }
    }
}

} // namespace
} // namespace torvane
