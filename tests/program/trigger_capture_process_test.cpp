// SPDX-License-Identifier: GPL-3.0-or-later
// The real program capturing in normal and single mode: it writes only the frames that trigger,
// waiting for them until a stop signal.
#include "core/acquisition/trigger.h"
#include "core/scope_state.h"
#include "support/folder_entries.h"
#include "support/program.h"
#include "support/text_lines.h"

#include <csignal>
#include <string>
#include <vector>

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::fieldsOf;
using testing::linesOf;
using testing::runAsAUser;

// The frames of a CSV capture, in order: the value is the last field but one of every line.
std::vector<SampleBuffer> framesOf(const std::vector<std::string>& lines)
{
    std::vector<SampleBuffer> frames;
    for (std::size_t line = 1; line < lines.size(); ++line) {
        const std::size_t sample = (line - 1) % kSamplesPerFrame;
        if (sample == 0) {
            frames.emplace_back();
        }
        const std::vector<std::string> fields = fieldsOf(lines[line]);
        frames.back()[sample] = std::stoi(fields[fields.size() - 2]);
    }
    return frames;
}

// Whether the frame triggers as the capture searches it, at the time base the scope starts with.
bool triggers(const SampleBuffer& frame, std::int32_t niveau, const Synchro& synchro)
{
    ScopeState etat;
    etat.resetToDefaults();
    return chercheDebutTrace(frame, niveau, synchro, etat.baseTemps).declenche;
}

// A 5 Hz sine has one rising crossing of 3 V every 3800 samples: about one frame in three
// triggers in the 1400 samples searched, so that frames which do not are sampled in between.
TEST(TriggerCapture, NormalWritesTheFramesThatTriggerAndOnlyThose)
{
    const testing::Ended ended =
        runAsAUser({"--simulate", "--frequency", "5", "--trigger", "normal", "--level", "3.00",
                    "--edge", "rising", "--hysteresis", "0.2", "--trigger-position", "50",
                    "--frames", "3", "--capture", "-"});
    ASSERT_TRUE(ended.exited) << ended.err;
    EXPECT_EQ(ended.status, 0) << ended.err;
    const std::vector<std::string> lines = linesOf(ended.out);
    ASSERT_EQ(lines.size(), 1U + 3 * kSamplesPerFrame) << ended.err;
    EXPECT_EQ(lines[0], "frame,sample,time_ms,value,volts");
    const std::vector<SampleBuffer> frames = framesOf(lines);
    const Synchro synchro{.front = Front::Montant, .hysteresis = 5, .position = 50};
    for (std::size_t frame = 0; frame < frames.size(); ++frame) {
        EXPECT_TRUE(lines[1 + frame * kSamplesPerFrame].starts_with(std::to_string(frame) + ",0,"))
            << lines[1 + frame * kSamplesPerFrame];
        EXPECT_TRUE(triggers(frames[frame], 75, synchro)) << "frame " << frame;
    }
}

// The logger numbers the frames it writes, and times them from the first it writes. At 2 Hz the
// 1400 samples searched span 0.15 of a cycle and the next frame starts 0.3 of a cycle later: two
// frames in a row never both trigger, so that at least one was sampled before the second written.
TEST(TriggerCapture, TheLoggerCountsOnlyTheFramesThatTrigger)
{
    const testing::Ended ended =
        runAsAUser({"--simulate", "--frequency", "2", "--trigger", "normal", "--level", "3",
                    "--capture", "-", "--measure", "--frames", "2"});
    ASSERT_TRUE(ended.exited) << ended.err;
    EXPECT_EQ(ended.status, 0) << ended.err;
    const std::vector<std::string> lines = linesOf(ended.out);
    ASSERT_EQ(lines.size(), 3U) << ended.out;
    EXPECT_TRUE(lines[1].starts_with("0,0.000000,")) << lines[1];
    EXPECT_TRUE(lines[2].starts_with("1,")) << lines[2];
}

TEST(TriggerCapture, SingleWritesTheOneFrameThatTriggers)
{
    const testing::Ended ended =
        runAsAUser({"--simulate", "--trigger", "single", "--level", "2.56", "--edge", "rising",
                    "--trigger-rule", "equal", "--capture", "-"});
    ASSERT_TRUE(ended.exited) << ended.err;
    EXPECT_EQ(ended.status, 0) << ended.err;
    const std::vector<std::string> lines = linesOf(ended.out);
    ASSERT_EQ(lines.size(), 1U + kSamplesPerFrame) << ended.err;
    EXPECT_EQ(lines[0], "sample,time_ms,value,volts");
    const Synchro synchro{.front = Front::Montant, .regle = Regle::EgaliteStricte};
    EXPECT_TRUE(triggers(framesOf(lines).front(), 64, synchro));
}

// The default sine runs from 0.56 to 4.56 V: at 5 V no frame triggers, and the capture waits
// until a stop signal, which leaves nothing behind.
TEST(TriggerCapture, ALevelOutsideTheSignalWaitsUntilAStopAndWritesNothing)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("frames.csv");
    QProcess program;
    const QByteArray sampled = testing::startUntilSampling(
        program, TORVANE_BINARY,
        {"--simulate", "--timing", "--trigger", "normal", "--level", "5.00", "--capture", file});
    ASSERT_TRUE(sampled.contains("frame sampled")) << "no frame was sampled within 20 s";
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(10000)) << "the capture did not end after SIGTERM";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    const std::string err = (sampled + program.readAllStandardError()).toStdString();
    EXPECT_NE(err.find("torvane: capture stopped by a signal before its first triggered frame: "
                       "nothing is written to " +
                       file.toStdString() + "\n"),
              std::string::npos)
        << err;
    EXPECT_EQ(program.readAllStandardOutput(), "");
    EXPECT_EQ(testing::entryNames(folder.path().toStdString()), std::vector<std::string>{});
}

} // namespace
} // namespace torvane
