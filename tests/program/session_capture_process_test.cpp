// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/frame_csv.h"
#include "core/files/sigrok_session.h"
#include "support/program.h"
#include "support/sigrok_cli.h"
#include "support/text_lines.h"

#include <csignal>
#include <string>
#include <vector>

#include <QProcess>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::linesOf;
using testing::OpenFolder;
using testing::runAsAUser;

// --capture FILE.sr writes the frame as a session that sigrok-cli reads: the rate, the count and,
// value by value, the volts of the frame's CSV.
TEST(SessionCapture, WritesOneFrameThatSigrokCliReads)
{
    OpenFolder folder;
    ASSERT_TRUE(folder.isValid());
    const std::string file = folder.filePath("trame.sr").toStdString();
    const testing::Ended ended =
        runAsAUser({"--simulate", "--signal", "sine", "--frequency", "400", "--capture", file});
    ASSERT_TRUE(ended.exited) << ended.err;
    ASSERT_EQ(ended.status, 0) << ended.err;
    // The program's own reader takes the file first; the assertion below must hold before
    // `*read.samples` is dereferenced for the CSV further down.
    const FrameReading read = readSigrokSession(testing::fileBytes(file));
    ASSERT_TRUE(read.samples) << read.refusal;

    TORVANE_REQUIRE_SIGROK_CLI(client);
    const testing::Ended shown = testing::runSigrokCli(client, {"-i", file, "--show"});
    // The whole listing is compared, in order, so an extra channel or another rate fails as surely
    // as a wrong count.
    EXPECT_EQ(linesOf(shown.out),
              (std::vector<std::string>{"Samplerate: 19000", "Channels: 1", "- CH1: analog",
                                        "Analog sample count: 2800"}));
    const testing::Ended analog = testing::runSigrokCli(client, {"-i", file, "-O", "analog"});
    const std::vector<std::string> volts = linesOf(analog.out);
    // The CSV is made from the samples read back from the session, not from a second run, so both
    // texts describe the same frame.
    const std::vector<std::string> csv = linesOf(frameCsv(*read.samples));
    // The CSV has one line more, its header: 2800 values against 2801 lines. This also keeps
    // `csv[i + 1]` within bounds in the loop.
    ASSERT_EQ(volts.size() + 1, csv.size());
    for (std::size_t i = 0; i < volts.size(); ++i) {
        // The volts are the last column, hence the cut after the last comma: a row ending in
        // `,1.25` must match `CH1: 1.25 V DC`. The fatal assertion stops at the first sample that
        // differs instead of reporting up to 2800 of them.
        ASSERT_EQ(volts[i], "CH1: " + csv[i + 1].substr(csv[i + 1].rfind(',') + 1) + " V DC")
            << "sample " << i;
    }
}

// The window starts with the reference of both formats, samples, and ends on SIGTERM as always.
TEST(SessionCapture, StartsTheWindowWithAReferenceOfEitherFormat)
{
    OpenFolder folder;
    ASSERT_TRUE(folder.isValid());
    FrameSamples frame{};
    frame.fill(65);
    const std::string csv = folder.filePath("trame.csv").toStdString();
    const std::string session = folder.filePath("trame.sr").toStdString();
    testing::writeFile(csv, frameCsv(frame));
    testing::writeFile(session, sigrokSession(frame));
    // Each format gets a process of its own, started and ended within one turn of the loop.
    for (const std::string& reference : {csv, session}) {
        SCOPED_TRACE(reference);
        QProcess program;
        const QByteArray sampled = testing::startUntilSampling(
            program, TORVANE_BINARY,
            {"--simulate", "--timing", "--reference", QString::fromStdString(reference)});
        // SIGTERM is sent only once a frame has been sampled, so a clean exit below says something
        // about a running window and not about an interrupted start-up.
        ASSERT_TRUE(sampled.contains("frame sampled")) << sampled.toStdString();
        ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        ASSERT_TRUE(program.waitForFinished(10000)) << "the window did not end after SIGTERM";
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        // What was read while waiting for the frame is no longer in the process's buffer, so it is
        // joined to what came after; a message may be in either part.
        const std::string err = (sampled + program.readAllStandardError()).toStdString();
        // The refusals of a reference begin with this word, as the cases of the next test spell
        // out.
        EXPECT_EQ(err.find("Impossible"), std::string::npos) << err;
    }
}

// Refused before anything is sampled or written: one line on standard error, status 2.
TEST(SessionCapture, RefusesWhatASessionCannotHoldAndABadReference)
{
    OpenFolder folder;
    ASSERT_TRUE(folder.isValid());
    // The capital extension is deliberate: the cases below still expect the session messages, so
    // the format must be recognised whatever the case of `.SR`.
    const std::string session = folder.filePath("trame.SR").toStdString();
    // This file is never created. Given together with `--capture`, it must still yield the message
    // about the two options, so that conflict is settled before the reference is opened.
    const std::string missing = folder.filePath("absente.csv").toStdString();
    const std::string notAFrame = folder.filePath("notes.txt").toStdString();
    testing::writeFile(notAFrame, "des notes\n");
    struct Case {
        std::vector<std::string> options;
        std::string line;
    };
    const Case cases[] = {
        {{"--simulate", "--frames", "2", "--capture", session},
         "torvane: a sigrok session (.sr) holds one frame: use a .csv file for --frames 2\n"},
        {{"--simulate", "--frames", "0", "--capture", session},
         "torvane: a sigrok session (.sr) holds one frame: use a .csv file for --frames 0\n"},
        {{"--simulate", "--measure", "--capture", session},
         "torvane: --measure writes comma-separated lines: give --capture a .csv file, not a "
         "sigrok session\n"},
        {{"--simulate", "--reference", missing, "--capture", session},
         "torvane: --reference shows a trace in the window, and --capture has none: choose one\n"},
        {{"--simulate", "--reference", missing},
         "torvane: Impossible d'ouvrir \u00AB\u00A0" + missing +
             "\u00A0\u00BB\u00A0: le fichier n'existe pas\n"},
        {{"--simulate", "--reference", notAFrame},
         "torvane: Impossible d'ouvrir \u00AB\u00A0" + notAFrame +
             "\u00A0\u00BB\u00A0: ce n'est ni une trame CSV de TORVANE ni une session "
             "sigrok\u00A0: une trame CSV commence par la ligne "
             "\u00AB\u00A0sample,time_ms,value,volts\u00A0\u00BB ou "
             "\u00AB\u00A0frame,sample,time_ms,value,volts\u00A0\u00BB\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Without a display: the refusal comes before any window is needed.
        const testing::Ended ended =
            runAsAUser(c.options, {"QT_QPA_PLATFORM=", "DISPLAY=", "WAYLAND_DISPLAY="});
        ASSERT_TRUE(ended.exited);
        EXPECT_EQ(ended.status, 2);
        // Equality with the whole of standard error, so a second line from the toolkit or the
        // program fails too.
        EXPECT_EQ(ended.err, c.line);
        EXPECT_TRUE(ended.out.empty());
        // The cases share this path, so a file left by one of them would also fail those that
        // follow.
        EXPECT_FALSE(std::filesystem::exists(session));
    }
}

} // namespace
} // namespace torvane
