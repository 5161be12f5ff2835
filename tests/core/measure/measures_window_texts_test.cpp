// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/measure/measures_window_texts.h"
#include "support/number_formats.h"
#include "support/sine_measures.h"

#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::kEnglish;
using testing::kFrench;

MeasuresShown sine()
{
    MeasuresShown shown;
    shown.trame = testing::sineMeasures();
    shown.vT1V = 2.56;
    shown.vT2V = 1.4;
    shown.curseurs = {.shown = true, .niveauV1 = 25, .niveauV2 = 100};
    return shown;
}

TEST(MeasuresWindowTextsTest, EachValueWithItsUnitAndTheRegionalSeparator)
{
    const MeasuresWindowTexts french = measuresWindowTexts(sine(), kFrench);
    EXPECT_EQ(french.vmax, "4,56 V");
    EXPECT_EQ(french.vmin, "0,56 V");
    EXPECT_EQ(french.vcc, "4,00 V");
    EXPECT_EQ(french.vmoy, "2,56 V");
    EXPECT_EQ(french.veff, "2,93 V");
    EXPECT_EQ(french.frequence, "250,0 Hz");
    EXPECT_EQ(french.periode, "4,000 ms");
    EXPECT_EQ(french.rapportCyclique, "50,0 %");
    EXPECT_EQ(french.vT1, "2,56 V");
    EXPECT_EQ(french.vT2, "1,40 V");
    EXPECT_EQ(french.deltaV, "-1,16 V");
    EXPECT_EQ(french.v1, "1,00 V");
    EXPECT_EQ(french.v2, "4,00 V");
    EXPECT_EQ(french.deltaV12, "3,00 V");

    const MeasuresWindowTexts english = measuresWindowTexts(sine(), kEnglish);
    EXPECT_EQ(english.veff, "2.93 V");
    EXPECT_EQ(english.frequence, "250.0 Hz");
    EXPECT_EQ(english.deltaV12, "3.00 V");
}

// A frame without a period, and cursors over no sample: "----" in those places only; a
// frequency of several thousand hertz is written without grouping.
TEST(MeasuresWindowTextsTest, AbsentValues)
{
    MeasuresShown shown = sine();
    shown.trame.frequenceHz.reset();
    shown.trame.periodeMs.reset();
    shown.trame.rapportCycliquePct.reset();
    shown.vT2V.reset();
    const MeasuresWindowTexts readout = measuresWindowTexts(shown, kFrench);
    EXPECT_EQ(readout.frequence, "----");
    EXPECT_EQ(readout.periode, "----");
    EXPECT_EQ(readout.rapportCyclique, "----");
    EXPECT_EQ(readout.vT1, "2,56 V");
    EXPECT_EQ(readout.vT2, "----");
    EXPECT_EQ(readout.deltaV, "----");

    shown = sine();
    shown.trame.frequenceHz = 4750.0;
    shown.curseurs.niveauV1 = 100;
    shown.curseurs.niveauV2 = 25;
    EXPECT_EQ(measuresWindowTexts(shown, kFrench).frequence, "4750,0 Hz");
    EXPECT_EQ(measuresWindowTexts(shown, kFrench).deltaV12, "-3,00 V");
}

} // namespace
} // namespace torvane
