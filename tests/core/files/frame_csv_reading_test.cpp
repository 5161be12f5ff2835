// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/frame_csv.h"
#include "core/files/frame_csv_reading.h"
#include "core/frame_units.h"
#include "support/ramp_frame.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::rampFrame;

// Checks readFrameCsv, which turns CSV text into either the samples of one frame or a refusal in
// French. The text comes from frameCsv, from frameCsvHeader followed by appendFrameCsv for several
// frames, or is written out by hand. Where samples are expected, ASSERT_TRUE stops the test before
// they are dereferenced and prints the refusal as the reason. The accepting tests come first; the
// last test goes through the refusals and compares their text whole.
TEST(FrameCsvReadingTest, ReadsBackTheFrameItWrote)
{
    const FrameSamples frame = rampFrame();
    const FrameReading read = readFrameCsv(frameCsv(frame));
    ASSERT_TRUE(read.samples) << read.refusal;
    EXPECT_EQ(*read.samples, frame);
}

// Resumes the search after the inserted text, which matters where `to` contains `from`: turning LF
// into CR LF would otherwise find the same LF again without end. `from` must not be empty, as an
// empty string is found at every position and the loop would not finish.
std::string replaced(std::string text, const std::string& from, const std::string& to)
{
    for (std::size_t at = text.find(from); at != std::string::npos;
         at = text.find(from, at + to.size())) {
        text.replace(at, from.size(), to);
    }
    return text;
}

// The program's own files of one frame and of several, as a spreadsheet or an editor saves them
// again: a byte-order mark before the header, CR LF line ends, a blank last line or none at all,
// spaces after the commas.
TEST(FrameCsvReadingTest, TakesTheFilesAsSpreadsheetsAndEditorsSaveThem)
{
    const FrameSamples frame = rampFrame(7);
    // The header is written once and both frames follow under it, numbered 0 and 1. The reading
    // must give the frame numbered 0, so this text has the same expected result as the file of one
    // frame.
    std::string several = frameCsvHeader(FrameColumn::With);
    appendFrameCsv(several, frame, FrameColumn::With, 0);
    appendFrameCsv(several, rampFrame(50), FrameColumn::With, 1);
    struct Saving {
        const char* what;
        // Takes the text by value, so a saving may change its copy while the next one starts from
        // the same text. The lambdas capture nothing, which lets them convert to this plain
        // pointer.
        std::string (*save)(std::string);
    };
    const Saving savings[] = {
        {"as written", [](std::string csv) { return csv; }},
        {"a byte-order mark", [](std::string csv) { return "\xEF\xBB\xBF" + csv; }},
        {"CR LF", [](std::string csv) { return replaced(csv, "\n", "\r\n"); }},
        {"a blank last line", [](std::string csv) { return csv + "\n"; }},
        {"a last line of spaces", [](std::string csv) { return csv + " \t \n"; }},
        {"no last line end",
         [](std::string csv) {
             // The text ends in LF, so this leaves the last row complete but unterminated.
             csv.pop_back();
             return csv;
         }},
        {"spaces after the commas", [](std::string csv) { return replaced(csv, ",", ", "); }},
        {"all at once",
         [](std::string csv) {
             // The inner call widens the commas, then each LF becomes a space and CR LF, so the
             // last field of a row has a space after it too. The final CR LF adds a blank line.
             return "\xEF\xBB\xBF" + replaced(replaced(csv, ",", ",  "), "\n", " \r\n") + "\r\n";
         }},
    };
    // Each pair deduces const char* for its name, whatever the literal's length, so both have the
    // one type that the braced list needs.
    for (const auto& [file, text] :
         {std::pair{"one frame", frameCsv(frame)}, std::pair{"several frames", several}}) {
        for (const Saving& saving : savings) {
            SCOPED_TRACE(std::string(file) + ", " + saving.what);
            const FrameReading read = readFrameCsv(saving.save(text));
            ASSERT_TRUE(read.samples) << read.refusal;
            EXPECT_EQ(*read.samples, frame);
        }
    }
}

TEST(FrameCsvReadingTest, ReadsTheFirstFrameOfSeveral)
{
    const FrameSamples first = rampFrame(3);
    std::string csv = frameCsvHeader(FrameColumn::With);
    appendFrameCsv(csv, first, FrameColumn::With, 0);
    appendFrameCsv(csv, rampFrame(50), FrameColumn::With, 1);
    // Even the beginning of a longer file: its first frame has ended.
    for (const std::string& text : {csv, csv.substr(0, csv.size() * 3 / 4)}) {
        // Three quarters of the text ends within the second frame, as both frames have the same
        // number of rows, and the cut may fall in the middle of a row. Neither the whole second
        // frame nor its remains may change the result.
        const FrameReading read = readFrameCsv(text);
        ASSERT_TRUE(read.samples) << read.refusal;
        EXPECT_EQ(*read.samples, first);
    }
}

// A frame cut short keeps its samples, and past them what no frame fills; values beyond the
// converter's are limited to its range, even beyond what a 64-bit number holds.
TEST(FrameCsvReadingTest, KeepsAShortFrameAndLimitsItsValues)
{
    // The range is 1 to 128: 0 and -7 become 1, 129 becomes 128, and the twenty-digit values go to
    // the end that their sign points to. The volts stand as they go with the unlimited value, such
    // as 5.16 beside 129, and cause no refusal.
    const std::string csv = "sample,time_ms,value,volts\n"
                            "0,0.000000,0,0.00\n"
                            "1,0.052632,129,5.16\n"
                            "2,0.105263,-7,-0.28\n"
                            "3,0.157895,64,2.56\n"
                            "4,0.210526,99999999999999999999,4e18\n"
                            "5,0.263158,-99999999999999999999,-4e18\n";
    const FrameReading read = readFrameCsv(csv);
    ASSERT_TRUE(read.samples) << read.refusal;
    // Seven entries are compared for six rows. The seventh shows that an entry without a row holds
    // 0, which no row can give since values are raised to at least 1.
    EXPECT_EQ(std::vector<std::int32_t>(read.samples->begin(), read.samples->begin() + 7),
              (std::vector<std::int32_t>{1, 128, 1, 64, 128, 1, 0}));
}

// The frames are told apart by their numbers as written, whatever their size.
TEST(FrameCsvReadingTest, EndsTheFirstFrameWhereTheNumberChanges)
{
    // Both numbers exceed the largest 64-bit one, about 1.8e19, and differ only in the last digit.
    // A conversion that saturates or goes through a double would make them equal, and the third
    // row would then seem to belong to the first frame.
    const std::string csv = "frame,sample,time_ms,value,volts\n"
                            "99999999999999999999,0,0.000000,5,0.20\n"
                            "99999999999999999999,1,0.052632,6,0.24\n"
                            "99999999999999999998,0,0.000000,7,0.28\n";
    const FrameReading read = readFrameCsv(csv);
    ASSERT_TRUE(read.samples) << read.refusal;
    // The 0 in third place shows that the 7 was left to the second frame.
    EXPECT_EQ(std::vector<std::int32_t>(read.samples->begin(), read.samples->begin() + 3),
              (std::vector<std::int32_t>{5, 6, 0}));
}

TEST(FrameCsvReadingTest, TakesTimesWithin1PercentOfTheRate)
{
    // Measured on the rate, 0.05212 ms gives 1 / 0.05212 = 19.186 kHz, under the upper bound of
    // 19.19, and 0.05316 ms gives 18.811 kHz, just over the lower bound of 18.81. The latter
    // interval is itself 1.004 % longer than 1/19 ms, so a 1 % bound on the interval would refuse
    // it.
    for (const char* time : {"0.052632", "0.05212", "0.05316"}) {
        // Two rows are the fewest that give an interval, and so a rate.
        const std::string csv =
            std::string("sample,time_ms,value,volts\n0,0,1,0.04\n1,") + time + ",2,0.08\n";
        const FrameReading read = readFrameCsv(csv);
        EXPECT_TRUE(read.samples) << time << ": " << read.refusal;
    }
}

TEST(FrameCsvReadingTest, RefusesEachFileItCannotTakeSayingWhy)
{
    const std::string header = "sample,time_ms,value,volts\n";
    // The row added to a full frame has the index and the time that come next, 2800 and 2800 / 19
    // = 147.368421 ms, so its only fault is being one too many.
    std::string tooMany = frameCsv(rampFrame());
    tooMany += "2800,147.368421,1,0.04\n";
    struct Case {
        const char* what;
        // A byte-order mark before a word starting with a hex digit needs a literal of its own: a
        // \x escape takes in all the hex digits that follow, so the f of "frame" would join \xBF.
        std::string text;
        std::string refusal;
    };
    const std::string notAFrame =
        "ce n'est ni une trame CSV de TORVANE ni une session sigrok\u00A0: une trame CSV commence "
        "par la ligne \u00AB\u00A0sample,time_ms,value,volts\u00A0\u00BB ou "
        "\u00AB\u00A0frame,sample,time_ms,value,volts\u00A0\u00BB";
    const std::string semicolons =
        "les colonnes sont séparées par des points-virgules\u00A0: une trame CSV de TORVANE les "
        "sépare par des virgules, avec un point avant les décimales";
    const std::string decimalComma = "la ligne 2 a plus de colonnes que les 4 de l'en-tête\u00A0: "
                                     "les décimales s'écrivent après un point, pas une virgule";
    const std::string wholeValue = "\u00A0: il faut un nombre entier de 1 à 128";
    const std::string timeInMs = "\u00A0: il s'écrit en millisecondes, avec un point avant les "
                                 "décimales";
    const Case cases[] = {
        {"another header", "time,value\n0,1\n", notAFrame},
        {"a column of the header missing", "sample,time_ms,value\n0,0,1\n", notAFrame},
        {"a byte-order mark twice", "\xEF\xBB\xBF" + ("\xEF\xBB\xBF" + header), notAFrame},
        {"a spreadsheet's semicolons", "sample;time_ms;value;volts\n0;0;1;0,04\n", semicolons},
        {"semicolons and a frame column",
         "\xEF\xBB\xBF"
         "frame; sample; time_ms; value; volts\r\n0;0;0;1;0,04\r\n",
         semicolons},
        {"decimal commas", header + "0,0,000000,1,0,04\n", decimalComma},
        {"a time beyond what a number holds", header + "0,1e400,1,0.04\n",
         "elle n'a pas une fréquence d'échantillonnage de 19000 Hz (ligne 2)"},
        {"a blank line before a wrong one", header + "0,0.000000,1,0.04\n\n1,0.052632,x,0.04\n",
         "la valeur \u00AB\u00A0x\u00A0\u00BB (ligne 4) n'est pas un nombre" + wholeValue},
        {"the header alone", header, "elle ne contient aucun échantillon"},
        {"too many samples", tooMany, "elle contient plus de 2800 échantillons"},
        {"another rate",
         header + "0,0.000000,1,0.04\n1,0.050000,1,0.04\n2,0.100000,1,0.04\n"
                  "3,0.150000,1,0.04\n",
         "la fréquence d'échantillonnage est de 20000 Hz, pas de 19000 Hz (ligne 3)"},
        {"a sample missing past the first two",
         header + "0,0.000000,1,0.04\n1,0.052632,1,0.04\n2,0.105263,1,0.04\n"
                  "3,0.210526,1,0.04\n",
         "il manque des échantillons avant la ligne 5, venue 0.105 ms après la "
         "précédente\u00A0: ceux d'une trame se suivent sans interruption toutes les 2/38 ms, et "
         "un défilement interrompu n'en est pas une"},
        {"no time passing", header + "0,0,1,0.04\n1,0,1,0.04\n",
         "elle n'a pas une fréquence d'échantillonnage de 19000 Hz (ligne 3)"},
        {"a value that is not a number", header + "0,0.000000,1,0.04\n1,0.052632,abc,0.08\n",
         "la valeur \u00AB\u00A0abc\u00A0\u00BB (ligne 3) n'est pas un nombre" + wholeValue},
        {"an empty value", header + "0,0.000000,,0.04\n",
         "la valeur \u00AB\u00A0\u00A0\u00BB (ligne 2) n'est pas un nombre" + wholeValue},
        {"a value with decimals", header + "0,0.000000,1.5,0.06\n",
         "la valeur \u00AB\u00A01.5\u00A0\u00BB (ligne 2) n'est pas un nombre entier" + wholeValue},
        {"NaN", header + "0,0.000000,nan,0.04\n",
         "la valeur \u00AB\u00A0nan\u00A0\u00BB (ligne 2) n'est pas un nombre" + wholeValue},
        {"a time that is not a number", header + "0,zéro,1,0.04\n",
         "le temps \u00AB\u00A0zéro\u00A0\u00BB (ligne 2) n'est pas un nombre" + timeInMs},
        {"a column missing", header + "0,0.000000,1\n",
         "la ligne 2 n'a pas les 4 colonnes de l'en-tête"},
        {"a column too many in a file of several",
         "frame,sample,time_ms,value,volts\n0,0,0.000000,1,0.04,x\n",
         "la ligne 2 a plus de colonnes que les 5 de l'en-tête\u00A0: les décimales s'écrivent "
         "après un point, pas une virgule"},
        {"a sample left out", header + "0,0.000000,1,0.04\n2,0.105263,1,0.04\n",
         "la ligne 3 devrait porter l'échantillon 1, elle porte \u00AB\u00A02\u00A0\u00BB"},
        {"a frame number that is not one",
         "frame,sample,time_ms,value,volts\nA,0,0.000000,1,0.04\n",
         "le numéro de trame \u00AB\u00A0A\u00A0\u00BB (ligne 2) n'est pas un nombre entier"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FrameReading read = readFrameCsv(c.text);
        // EXPECT is enough as nothing is dereferenced, and after a wrong acceptance the text is
        // still compared and the other cases still run.
        EXPECT_FALSE(read.samples);
        EXPECT_EQ(read.refusal, c.refusal);
    }
}

} // namespace
} // namespace torvane
