// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/acquisition/roll_recorder.h"
#include "core/acquisition/time_base.h"
#include "core/files/frame_csv_reading.h"
#include "core/files/roll_csv.h"
#include "core/files/roll_session.h"
#include "core/frame_units.h"
#include "support/point_number.h"
#include "support/scratch_folder.h"
#include "support/sigrok_cli.h"
#include "support/text_lines.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::fieldsOf;
using testing::linesOf;

constexpr std::int64_t kStartNs = 123'456'789'012;

// The samples a roll shows after `count` samples taken `stepNs` apart from kStartNs (on the
// 2/38 ms grid when stepNs is 0), every value in turn, none taken from sample `gapFrom` on for
// `gapLength` samples' time.
std::vector<EchantillonDate> rollOf(std::int32_t msDiv, std::int64_t count, std::int64_t stepNs,
                                    std::int64_t gapFrom = 0, std::int64_t gapLength = 0)
{
    Defilement roll;
    roll.demarre(kStartNs, msDiv);
    for (std::int64_t n = 0; n < count; ++n) {
        if (n >= gapFrom && n < gapFrom + gapLength) {
            continue;
        }
        const std::int64_t offset = stepNs == 0 ? sampleOffsetNs(n) : n * stepNs;
        roll.ajoute(kStartNs + offset, static_cast<std::int32_t>(n % kHighestValue) + 1);
    }
    return roll.echantillonsAffiches();
}

// The lines of a roll's CSV: its index, its time since the oldest sample rounded to the
// microsecond, its value and its volts, with the frame's number formats.
TEST(RollCsvTest, WritesEachSampleWithItsTimeToTheMicrosecond)
{
    struct Case {
        const char* what;
        std::vector<EchantillonDate> samples;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"no sample", {}, {"sample,time_ms,value,volts"}},
        {"one sample, at any time",
         {{kStartNs, 64}},
         {"sample,time_ms,value,volts", "0,0.000,64,2.56"}},
        {"the microsecond rounded to the nearest, a half up",
         {{kStartNs, 1},
          {kStartNs + 499, 2},
          {kStartNs + 500, 3},
          {kStartNs + 52'631, 127},
          {kStartNs + 999'999'500, 128},
          {kStartNs + 99'470'000'000, 5}},
         {"sample,time_ms,value,volts", "0,0.000,1,0.04", "1,0.000,2,0.08", "2,0.001,3,0.12",
          "3,0.053,127,5.08", "4,1000.000,128,5.12", "5,99470.000,5,0.20"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string csv = rollCsv(c.samples);
        EXPECT_EQ(linesOf(csv), c.lines);
        EXPECT_TRUE(csv.ends_with('\n'));
    }
}

// From a roll that has scrolled, the oldest sample shown is at time 0, and each line's time is
// its own to the microsecond, paced or free-running.
TEST(RollCsvTest, TimesTheShownSamplesFromTheOldest)
{
    for (const std::int64_t stepNs : {std::int64_t{0}, std::int64_t{39'000}}) {
        SCOPED_TRACE(stepNs);
        const std::vector<EchantillonDate> samples = rollOf(20, 8000, stepNs);
        ASSERT_LT(samples.size(), 8000U) << "the roll has not scrolled";
        const std::vector<std::string> lines = linesOf(rollCsv(samples));
        ASSERT_EQ(lines.size(), samples.size() + 1);
        for (std::size_t i = 0; i < samples.size(); ++i) {
            const std::vector<std::string> fields = fieldsOf(lines[i + 1]);
            ASSERT_EQ(fields.size(), 4U);
            ASSERT_EQ(fields[0], std::to_string(i));
            const double expectedMs =
                static_cast<double>((samples[i].tNs - samples[0].tNs + 500) / 1000) / 1000.0;
            ASSERT_DOUBLE_EQ(testing::pointNumber(fields[1]), expectedMs) << lines[i + 1];
            ASSERT_EQ(fields[2], std::to_string(samples[i].valeur));
        }
    }
}

// sigrok-cli takes the CSV as it takes the frame's, at the roll's own rate: every sample, every
// volt.
TEST(RollCsvTest, SigrokCliImportsItAtTheRollsRate)
{
    TORVANE_REQUIRE_SIGROK_CLI(client);
    const testing::ScratchFolder folder;
    ASSERT_TRUE(folder.made());
    for (const std::int64_t stepNs : {std::int64_t{0}, std::int64_t{39'000}}) {
        SCOPED_TRACE(stepNs);
        const std::vector<EchantillonDate> samples = rollOf(20, 6000, stepNs);
        const std::string rate = std::to_string(rollSamplerateHz(samples));
        const std::string path = folder.write("roll.csv", rollCsv(samples));
        const std::string options = "csv:column_formats=3-,a:samplerate=" + rate;
        const testing::Ended shown =
            testing::runSigrokCli(client, {"-I", options, "-i", path, "--show"});
        ASSERT_TRUE(shown.exited && shown.status == 0) << shown.err;
        EXPECT_NE(shown.out.find("Samplerate: " + rate), std::string::npos) << shown.out;
        EXPECT_NE(shown.out.find("Analog sample count: " + std::to_string(samples.size())),
                  std::string::npos)
            << shown.out;
        const testing::Ended csv =
            testing::runSigrokCli(client, {"-I", options, "-i", path, "-O", "csv"});
        ASSERT_TRUE(csv.exited) << csv.err;
        std::vector<double> volts;
        for (const std::string& line : linesOf(csv.out)) {
            if (!line.empty() && line[0] != ';' && !line.starts_with("META ") &&
                line.find_first_not_of("0123456789.-") == std::string::npos) {
                volts.push_back(testing::pointNumber(line));
            }
        }
        ASSERT_EQ(volts.size(), samples.size()) << csv.out.substr(0, 200);
        for (std::size_t i = 0; i < volts.size(); ++i) {
            ASSERT_NEAR(volts[i], samples[i].valeur * kVoltsPerStep, 1e-6) << "sample " << i;
        }
    }
}

// A roll's CSV has the frame's header, and its times are what tells it from a frame when they are
// not the frame's grid: at another rate, or with samples missing where the roll was held up.
// Paced, unbroken and short enough, its samples are a frame's, and it is taken as one.
TEST(RollCsvTest, IsTakenAsAReferenceTraceOnlyWhereItsTimesAreTheFramesGrid)
{
    struct Case {
        const char* what;
        std::vector<EchantillonDate> samples;
        std::string refusal; // empty: taken
    };
    const Case cases[] = {
        {"paced, unbroken, 2000 samples", rollOf(20, 2000, 0), ""},
        {"free-running at 39 us a sample", rollOf(20, 2000, 39'000),
         "la fréquence d'échantillonnage est de 25641 Hz, pas de 19000 Hz (ligne 3)"},
        {"paced, a full screen at 20 ms a division", rollOf(20, 6000, 0),
         "elle contient plus de 2800 échantillons"},
        {"paced, held up for 10 samples after 2000", rollOf(20, 2800, 0, 2000, 10),
         "il manque des échantillons avant la ligne 2002, venue 0.578 ms après la "
         "précédente\u00A0: ceux d'une trame se suivent sans interruption toutes les 2/38 ms, "
         "et un défilement interrompu n'en est pas une"},
        {"paced, held up for one sample after 100", rollOf(20, 2800, 0, 100, 1),
         "il manque des échantillons avant la ligne 102, venue 0.105 ms après la "
         "précédente\u00A0: ceux d'une trame se suivent sans interruption toutes les 2/38 ms, "
         "et un défilement interrompu n'en est pas une"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FrameReading read = readFrameCsv(rollCsv(c.samples));
        EXPECT_EQ(read.refusal, c.refusal);
        if (c.refusal.empty()) {
            ASSERT_TRUE(read.samples);
            for (std::size_t i = 0; i < c.samples.size(); ++i) {
                ASSERT_EQ((*read.samples)[i], c.samples[i].valeur) << i;
            }
        }
    }
}

} // namespace
} // namespace torvane
