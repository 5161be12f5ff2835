// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/frame_csv.h"
#include "core/frame_csv_reading.h"
#include "core/frame_units.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace torvane {
namespace {

// Writes frames as CSV, reads them back, and then feeds the reader altered or handwritten texts to
// see what it accepts, limits or refuses. The generated frames repeat the values 1 to 128, and the
// start offset tells one from another: with start 7 the first sample is 8 and sample 121 is back
// at 1. A reading yields either samples or a refusal text, so the tests assert that samples exist
// before dereferencing them and print the refusal if they do not.
FrameSamples rampFrame(std::int32_t start = 0)
{
    FrameSamples frame{};
    for (std::size_t i = 0; i < frame.size(); ++i)
        frame[i] = static_cast<std::int32_t>(1 + (i + static_cast<std::size_t>(start)) % 128);
    return frame;
}

TEST(FrameCsvReadingTest, ReadsBackTheFrameItWrote)
{
    const FrameSamples frame = rampFrame();
    const FrameReading read = readFrameCsv(frameCsv(frame));
    ASSERT_TRUE(read.samples) << read.refusal;
    EXPECT_EQ(*read.samples, frame);
}

// A spreadsheet saves the lines with CR LF, and may leave out the last line end.
TEST(FrameCsvReadingTest, TakesLinesEndedAsSpreadsheetsEndThem)
{
    const FrameSamples frame = rampFrame(7);
    std::string crlf;
    for (const char c : frameCsv(frame)) {
        // The CR goes in just before each LF, turning every line end, the header's included, into
        // CR LF.
        if (c == '\n')
            crlf += '\r';
        crlf += c;
    }
    std::string unended = frameCsv(frame);
    // Drops the final line feed, so the last sample's line stops at the end of the text and must
    // still count.
    unended.pop_back();
    for (const std::string& text : {crlf, unended}) {
        const FrameReading read = readFrameCsv(text);
        ASSERT_TRUE(read.samples) << read.refusal;
        EXPECT_EQ(*read.samples, frame);
    }
}

TEST(FrameCsvReadingTest, ReadsTheFirstFrameOfSeveral)
{
    const FrameSamples first = rampFrame(3);
    // The header and both appended frames must use the same column choice, or the rows would not
    // match the header.
    std::string csv = frameCsvHeader(FrameColumn::With);
    appendFrameCsv(csv, first, FrameColumn::With, 0);
    appendFrameCsv(csv, rampFrame(50), FrameColumn::With, 1);
    // Even the beginning of a longer file: its first frame has ended.
    for (const std::string& text : {csv, csv.substr(0, csv.size() * 3 / 4)}) {
        const FrameReading read = readFrameCsv(text);
        ASSERT_TRUE(read.samples) << read.refusal;
        EXPECT_EQ(*read.samples, first);
    }
}

// A frame cut short keeps its samples, and past them what no frame fills; values beyond the
// converter's are limited to its range.
TEST(FrameCsvReadingTest, KeepsAShortFrameAndLimitsItsValues)
{
    const std::string csv = "sample,time_ms,value,volts\n"
                            "0,0.000000,0,0.00\n"
                            "1,0.052632,129,5.16\n"
                            "2,0.105263,-7,-0.28\n"
                            "3,0.157895,64,2.56\n";
    const FrameReading read = readFrameCsv(csv);
    ASSERT_TRUE(read.samples) << read.refusal;
    // 0 and -7 rise to 1, 129 falls to 128, and 64 passes unchanged. The fifth sample was never
    // given and stays 0, a value that limiting cannot produce, so filled and unfilled samples
    // remain distinguishable.
    EXPECT_EQ(std::vector<std::int32_t>(read.samples->begin(), read.samples->begin() + 5),
              (std::vector<std::int32_t>{1, 128, 1, 64, 0}));
}

TEST(FrameCsvReadingTest, TakesTimesWithin1PercentOfTheRate)
{
    // At 19000 Hz the step is 1000 / 19000 = 0.052632 ms. 0.05212 means about 19187 Hz, 0.98%
    // high, and 0.05316 about 18811 Hz, 0.99% low. The last step is itself slightly over 1% too
    // long, so the limit applies to the rate, not to the time.
    for (const char* time : {"0.052632", "0.05212", "0.05316"}) {
        const std::string csv =
            std::string("sample,time_ms,value,volts\n0,0,1,0.04\n1,") + time + ",2,0.08\n";
        const FrameReading read = readFrameCsv(csv);
        EXPECT_TRUE(read.samples) << time << ": " << read.refusal;
    }
}

TEST(FrameCsvReadingTest, RefusesEachFileItCannotTakeSayingWhy)
{
    const std::string header = "sample,time_ms,value,volts\n";
    std::string tooMany = frameCsv(rampFrame());
    // Samples count from 0, so number 2800 is the 2801st. The row can be appended directly because
    // the written text ends with a line feed.
    tooMany += "2800,147.368421,1,0.04\n";
    struct Case {
        const char* what;
        std::string text;
        std::string refusal;
    };
    const Case cases[] = {
        {"another header", "time,value\n0,1\n",
         "ce n'est ni une trame CSV de TORVANE ni une session sigrok"},
        {"a spreadsheet's semicolons", "sample;time_ms;value;volts\n0;0;1;0,04\n",
         "ce n'est ni une trame CSV de TORVANE ni une session sigrok"},
        {"the header alone", header, "elle ne contient aucun échantillon"},
        {"too many samples", tooMany, "elle contient plus de 2800 échantillons"},
        {"another rate",
         header + "0,0.000000,1,0.04\n1,0.050000,1,0.04\n2,0.100000,1,0.04\n"
                  "3,0.150000,1,0.04\n",
         "la fréquence d'échantillonnage est de 20000 Hz, pas de 19000 Hz (ligne 3)"},
        {"no time passing", header + "0,0,1,0.04\n1,0,1,0.04\n",
         "elle n'a pas une fréquence d'échantillonnage de 19000 Hz (ligne 3)"},
        {"a value that is not a number", header + "0,0.000000,1,0.04\n1,0.052632,abc,0.08\n",
         "la valeur \u00AB\u00A0abc\u00A0\u00BB (ligne 3) n'est pas un nombre"},
        {"an empty value", header + "0,0.000000,,0.04\n",
         "la valeur \u00AB\u00A0\u00A0\u00BB (ligne 2) n'est pas un nombre"},
        {"a value with decimals", header + "0,0.000000,1.5,0.06\n",
         "la valeur \u00AB\u00A01.5\u00A0\u00BB (ligne 2) n'est pas un nombre entier"},
        {"NaN", header + "0,0.000000,nan,0.04\n",
         "la valeur \u00AB\u00A0nan\u00A0\u00BB (ligne 2) n'est pas un nombre"},
        {"a time that is not a number", header + "0,zéro,1,0.04\n",
         "le temps \u00AB\u00A0zéro\u00A0\u00BB (ligne 2) n'est pas un nombre"},
        {"a column missing", header + "0,0.000000,1\n",
         "la ligne 2 n'a pas les 4 colonnes de l'en-tête"},
        {"a sample left out", header + "0,0.000000,1,0.04\n2,0.105263,1,0.04\n",
         "la ligne 3 devrait porter l'échantillon 1, elle porte \u00AB\u00A02\u00A0\u00BB"},
        {"a frame number that is not one",
         "frame,sample,time_ms,value,volts\nA,0,0.000000,1,0.04\n",
         "le numéro de trame \u00AB\u00A0A\u00A0\u00BB (ligne 2) n'est pas un nombre entier"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FrameReading read = readFrameCsv(c.text);
        EXPECT_FALSE(read.samples);
        // Compares the whole sentence, so a change of wording, quotes or no-break spaces in the
        // reader must be made here too.
        EXPECT_EQ(read.refusal, c.refusal);
    }
}

} // namespace
} // namespace torvane
