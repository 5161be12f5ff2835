// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/measure/fourier_texts.h"
#include "support/number_formats.h"

#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace torvane {
namespace {

// Checks the exact strings that textesSpectre and texteCurseurSpectre produce, against literal
// texts in several number formats. The first two tests start from the readings distordu() returns:
// one formats them unchanged in three formats, the other removes or zeroes values in its own
// copies. The cursor test passes a frequency and a voltage directly.
constexpr double kMinusInfinity = -std::numeric_limits<double>::infinity();

using testing::kEnglish;
using testing::kFrench;

// Swiss settings: whatever the separators, they are the format's.
const NumberFormat kSwiss{".", "'"};

// A sine of 1.414 V at 1 kHz with a second and a third harmonic.
LecturesSpectre distordu()
{
    LecturesSpectre lectures;
    lectures.fondamentale = RaieSpectre{.frequenceHz = 1000.04, .veffV = 1.41421, .dbv = 3.0103};
    // The decimals make the rounding visible: 2000.08 must read 2000.1, and -9.55 must read -9.6.
    lectures.harmoniques = {
        {.rang = 2, .frequenceHz = 2000.08, .veffV = 0.0078, .relatifDb = -45.173},
        {.rang = 3, .frequenceHz = 3000.12, .veffV = 0.47, .relatifDb = -9.55},
    };
    // The expected 0.55 % comes from this field and not from the harmonics above, whose 0.47 V
    // alone is about a third of the fundamental.
    lectures.dhtPct = 0.55123;
    lectures.dhtDb = -45.173;
    return lectures;
}

TEST(FourierTextsTest, ReadoutsWithTheRegionalSeparators)
{
    struct Case {
        const NumberFormat& format;
        TextesSpectre textes;
    };
    const Case cases[] = {
        {kFrench,
         {"1\u00A0000,0 Hz",
          "+3,01 dBV (1,414 V)",
          {"2\u00A0000,1 Hz  -45,2 dB", "3\u00A0000,1 Hz  -9,6 dB"},
          "0,55 % (-45,2 dB)"}},
        {kEnglish,
         {"1,000.0 Hz",
          "+3.01 dBV (1.414 V)",
          {"2,000.1 Hz  -45.2 dB", "3,000.1 Hz  -9.6 dB"},
          "0.55 % (-45.2 dB)"}},
        {kSwiss,
         {"1'000.0 Hz",
          "+3.01 dBV (1.414 V)",
          {"2'000.1 Hz  -45.2 dB", "3'000.1 Hz  -9.6 dB"},
          "0.55 % (-45.2 dB)"}},
    };
    for (const Case& c : cases) {
        // The cases have no name, so their separators identify the one that failed.
        SCOPED_TRACE(c.format.decimalSeparator + c.format.thousandSeparator);
        const TextesSpectre textes = textesSpectre(distordu(), c.format);
        EXPECT_EQ(textes.frequencePic, c.textes.frequencePic);
        EXPECT_EQ(textes.niveauPic, c.textes.niveauPic);
        EXPECT_EQ(textes.harmoniques, c.textes.harmoniques);
        EXPECT_EQ(textes.dht, c.textes.dht);
    }
}

// A spectrum zero throughout has no fundamental; one too low for harmonics has no distortion;
// harmonics at 0 V stand at minus infinity.
TEST(FourierTextsTest, MissingAndInfiniteValues)
{
    struct Case {
        const char* name;
        LecturesSpectre lectures;
        TextesSpectre textes;
    };
    // Both distortion values are optional and are emptied along with the list. The peak's texts
    // must stay as they were.
    LecturesSpectre sansHarmoniques = distordu();
    sansHarmoniques.harmoniques.clear();
    sansHarmoniques.dhtPct.reset();
    sansHarmoniques.dhtDb.reset();
    LecturesSpectre harmoniquesNuls = distordu();
    // Keeps the second harmonic only. Its level is set to minus infinity by hand because the
    // readings hold volts and decibels separately.
    harmoniquesNuls.harmoniques.resize(1);
    harmoniquesNuls.harmoniques[0].veffV = 0.0;
    harmoniquesNuls.harmoniques[0].relatifDb = kMinusInfinity;
    harmoniquesNuls.dhtPct = 0.0;
    harmoniquesNuls.dhtDb = kMinusInfinity;
    // An absent distortion reads "----" while a zero one reads 0,00 %, and a missing harmonic list
    // stays empty instead of holding a placeholder.
    const Case cases[] = {
        {"nothing", {}, {"----", "----", {}, "----"}},
        {"no harmonics", sansHarmoniques, {"1\u00A0000,0 Hz", "+3,01 dBV (1,414 V)", {}, "----"}},
        {"harmonics of 0 V",
         harmoniquesNuls,
         {"1\u00A0000,0 Hz",
          "+3,01 dBV (1,414 V)",
          {"2\u00A0000,1 Hz  -\u221E dB"},
          "0,00 % (-\u221E dB)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TextesSpectre textes = textesSpectre(c.lectures, kFrench);
        EXPECT_EQ(textes.frequencePic, c.textes.frequencePic);
        EXPECT_EQ(textes.niveauPic, c.textes.niveauPic);
        EXPECT_EQ(textes.harmoniques, c.textes.harmoniques);
        EXPECT_EQ(textes.dht, c.textes.dht);
    }
}

// Levels that round to 0 dBV carry no sign, either way.
TEST(FourierTextsTest, TheCursorReadsTheBinsFrequencyAndLevel)
{
    struct Case {
        double hz;
        double veffV;
        const NumberFormat& format;
        const char* text;
    };
    // The level is derived from the volts as 20·log10(V): 0.00976 V gives -40.21 dBV. Around 1 V,
    // 1.0001 and 0.9999 give about ±0.0009 dB, which rounds to an unsigned 0,00, while 1.00058
    // gives 0.00504 dB, just enough for +0,01.
    const Case cases[] = {
        {1234.56, 0.00976, kFrench, "1\u00A0234,6 Hz  -40,21 dBV (0,010 V)"},
        {1234.56, 0.00976, kEnglish, "1,234.6 Hz  -40.21 dBV (0.010 V)"},
        {0.0, 1.41421356, kFrench, "0,0 Hz  +3,01 dBV (1,414 V)"},
        {9500.0, 1.0, kFrench, "9\u00A0500,0 Hz  0,00 dBV (1,000 V)"},
        {6.79, 1.0001, kFrench, "6,8 Hz  0,00 dBV (1,000 V)"},
        {6.79, 0.9999, kFrench, "6,8 Hz  0,00 dBV (1,000 V)"},
        {13.57, 1.00058, kFrench, "13,6 Hz  +0,01 dBV (1,001 V)"},
        {20.36, 0.0, kFrench, "20,4 Hz  -\u221E dBV (0,000 V)"},
        {20.36, 0.0, kEnglish, "20.4 Hz  -\u221E dBV (0.000 V)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(texteCurseurSpectre(c.hz, c.veffV, c.format), c.text);
    }
}

} // namespace
} // namespace torvane
