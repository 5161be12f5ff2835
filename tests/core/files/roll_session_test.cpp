// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/acquisition/roll_recorder.h"
#include "core/acquisition/time_base.h"
#include "core/files/roll_csv.h"
#include "core/files/roll_session.h"
#include "core/frame_units.h"
#include "core/time_units.h"
#include "support/scratch_folder.h"
#include "support/sigrok_cli.h"
#include "support/text_lines.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::linesOf;

// Checks the sample rate worked out for a roll, and the sigrok session written at that rate. Rolls
// are built from dated samples, either evenly spaced or on the frame's 2/38 ms grid. The rate is
// checked against known figures; the session is then written to a scratch folder, read back by
// sigrok-cli, and its volts compared as text with those of the same roll's CSV.
constexpr std::int64_t kStartNs = 7'000'000'000;

// `count` samples `stepNs` apart from kStartNs, on the 2/38 ms grid when stepNs is 0.
std::vector<EchantillonDate> samplesOf(std::int64_t count, std::int64_t stepNs)
{
    std::vector<EchantillonDate> samples;
    for (std::int64_t n = 0; n < count; ++n) {
        // Values climb by 7 and wrap, as in 1, 8, 15, staying between 1 and kHighestValue, so a
        // dropped or shifted sample shows up in the comparison.
        samples.push_back({kStartNs + (stepNs == 0 ? sampleOffsetNs(n) : n * stepNs),
                           static_cast<std::int32_t>((n * 7) % kHighestValue) + 1});
    }
    return samples;
}

TEST(RollSessionTest, TheRateIsTheSamplesCountLessOneOverTheirSpan)
{
    struct Case {
        const char* what;
        std::vector<EchantillonDate> samples;
        std::int64_t rateHz;
    };
    // With fewer than two samples, or no time between them, there is no span to divide by and the
    // rate is the grid's 19000 Hz. Otherwise it is rounded to the nearest hertz: at 26 us a
    // sample, 38461.5 gives 38462. Ten seconds apart would round to 0, and is held at 1.
    const Case cases[] = {
        {"no sample", {}, 19'000},
        {"one sample", {{kStartNs, 5}}, 19'000},
        {"two at the same time", {{kStartNs, 5}, {kStartNs, 6}}, 19'000},
        {"paced on the grid, a screen at 20 ms a division", samplesOf(3780, 0), 19'000},
        {"free-running at 39 us a sample", samplesOf(5000, 39'000), 25'641},
        {"free-running at 26 us a sample", samplesOf(5000, 26'000), 38'462},
        {"2.5 Hz: a half, rounded up", samplesOf(2, 400'000'000), 3},
        {"2.49 Hz", {{kStartNs, 1}, {kStartNs + 401'606'426, 1}}, 2},
        {"two samples 10 s apart: 1 Hz at least", samplesOf(2, 10 * kNsPerS), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(rollSamplerateHz(c.samples), c.rateHz);
    }
}

// sigrok-cli reads the session at the roll's rate, with every sample, volt for volt the CSV's.
TEST(RollSessionTest, SigrokCliShowsTheRollAtItsRateVoltForVoltItsCsv)
{
    TORVANE_REQUIRE_SIGROK_CLI(client);
    const testing::ScratchFolder folder;
    ASSERT_TRUE(folder.made());
    struct Case {
        const char* what;
        std::vector<EchantillonDate> samples;
        const char* rate;
    };
    // Three samples a second apart span two seconds, and two intervals over two seconds make 1 Hz.
    const Case cases[] = {
        {"paced", samplesOf(3780, 0), "19000"},
        {"free-running", samplesOf(5000, 39'000), "25641"},
        {"one sample", samplesOf(1, 0), "19000"},
        {"three samples over two seconds", samplesOf(3, kNsPerS), "1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = folder.write("roll.sr", rollSigrokSession(c.samples));
        const testing::Ended shown = testing::runSigrokCli(client, {"-i", path, "--show"});
        ASSERT_TRUE(shown.exited && shown.status == 0) << shown.err;
        // The whole output is compared, so an extra channel or an unexpected line fails too.
        const std::vector<std::string> expected = {
            std::string("Samplerate: ") + c.rate, "Channels: 1", "- CH1: analog",
            "Analog sample count: " + std::to_string(c.samples.size())};
        EXPECT_EQ(linesOf(shown.out), expected) << shown.out;

        const testing::Ended analog = testing::runSigrokCli(client, {"-i", path, "-O", "analog"});
        // sigrok-cli 0.7.2 ends its analog output with status 1, on a failed assertion of GLib's
        // at its very end: the volts count.
        ASSERT_TRUE(analog.exited) << analog.err;
        std::vector<std::string> volts;
        for (const std::string& line : linesOf(analog.out)) {
            // In "CH1: 2.56 V DC" the prefix takes 5 characters and the unit is found at 9, which
            // leaves the 4 characters "2.56". Lines of another shape are passed over.
            const std::size_t unit = line.find(" V DC");
            if (line.starts_with("CH1: ") && unit != std::string::npos) {
                volts.push_back(line.substr(5, unit - 5));
            }
        }
        const std::vector<std::string> csv = linesOf(rollCsv(c.samples));
        // The CSV has a header line that the analog output lacks, hence one line fewer here and
        // the i + 1 below.
        ASSERT_EQ(volts.size(), csv.size() - 1);
        for (std::size_t i = 0; i < volts.size(); ++i) {
            // The volts are the text after the last comma, compared as strings, so the number of
            // decimals must agree as well.
            ASSERT_EQ(volts[i], csv[i + 1].substr(csv[i + 1].rfind(',') + 1)) << "sample " << i;
        }
    }
}

} // namespace
} // namespace torvane
