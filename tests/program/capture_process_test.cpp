// SPDX-License-Identifier: GPL-3.0-or-later
// The real program capturing frames without a window: what it writes, where, and what it leaves
// when it cannot.
#include "core/scope_state.h"
#include "support/folder_entries.h"
#include "support/point_number.h"
#include "support/program.h"
#include "support/text_lines.h"
#include "support/without_a_display.h"

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <sys/resource.h>
#include <vector>

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::fileBytes;
using testing::linesOf;
using testing::oneLine;
using testing::OpenFolder;
using testing::runAsAUser;
using testing::runToEnd;

// No display at all, or one that a window would fail to reach.
struct Display {
    const char* name;
    std::vector<std::string> environment;
};

class CaptureWithoutADisplay : public ::testing::TestWithParam<Display> {
protected:
    testing::WithoutADisplay withoutADisplay;
};

TEST_P(CaptureWithoutADisplay, WritesTheDcFrameWithOneValueOnEveryLine)
{
    OpenFolder folder;
    const std::string file = folder.filePath("frame.csv").toStdString();
    // 2.56 V is code 64.
    const testing::Ended ended = runAsAUser(
        {"--simulate", "--no-pacing", "--signal", "dc", "--offset", "2.56", "--capture", file},
        GetParam().environment);
    ASSERT_TRUE(ended.exited) << ended.err;
    EXPECT_EQ(ended.status, 0) << ended.err;
    EXPECT_EQ(ended.err, "");
    EXPECT_EQ(ended.out, "");
    const std::string csv = fileBytes(file);
    EXPECT_EQ(csv.find('\r'), std::string::npos);
    const std::vector<std::string> lines = linesOf(csv);
    ASSERT_EQ(lines.size(), 1U + kSamplesPerFrame);
    EXPECT_EQ(lines[0], "sample,time_ms,value,volts");
    EXPECT_EQ(lines[1], "0,0.000000,64,2.56");
    EXPECT_EQ(lines[2], "1,0.052632,64,2.56");
    EXPECT_EQ(lines[kSamplesPerFrame], "2799,147.315789,64,2.56");
    for (std::size_t i = 1; i < lines.size(); ++i) {
        ASSERT_TRUE(lines[i].ends_with(",64,2.56")) << "line " << i << ": " << lines[i];
    }
    EXPECT_EQ(testing::entryNames(folder.path().toStdString()),
              std::vector<std::string>{"frame.csv"});
}

INSTANTIATE_TEST_SUITE_P(
    Displays, CaptureWithoutADisplay,
    ::testing::Values(Display{"None", {}},
                      Display{"AnX11ThatIsNotThere",
                              {"QT_QPA_PLATFORM=xcb", "DISPLAY=:4711", "XAUTHORITY=/nonexistent"}},
                      Display{"AWaylandThatIsNotThere",
                              {"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=torvane-none"}}),
    [](const ::testing::TestParamInfo<Display>& display) {
        return std::string(display.param.name);
    });

TEST(Capture, WritesSeveralFramesToStandardOutputWithTheirNumber)
{
    const testing::Ended ended = runAsAUser(
        {"--simulate", "--no-pacing", "--signal", "sawtooth", "--frames", "3", "--capture", "-"});
    EXPECT_EQ(ended.err, "");
    ASSERT_TRUE(ended.exited) << ended.err;
    EXPECT_EQ(ended.status, 0) << ended.err;
    const std::vector<std::string> lines = linesOf(ended.out);
    ASSERT_EQ(lines.size(), 1U + 3 * kSamplesPerFrame);
    EXPECT_EQ(lines[0], "frame,sample,time_ms,value,volts");
    for (int frame = 0; frame < 3; ++frame) {
        for (int sample : {0, 1, kSamplesPerFrame - 1}) {
            const std::string& line =
                lines[static_cast<std::size_t>(1 + frame * kSamplesPerFrame + sample)];
            const std::string start = std::to_string(frame) + "," + std::to_string(sample) + ",";
            EXPECT_TRUE(line.starts_with(start)) << line;
        }
    }
}

TEST(Capture, ReplacesAnExistingFileWhole)
{
    OpenFolder folder;
    const std::string file = folder.filePath("frame.csv").toStdString();
    std::ofstream(file) << "an older capture, longer than nothing\n";
    ::chmod(file.c_str(), 0666);
    const testing::Ended ended = runAsAUser(
        {"--simulate", "--no-pacing", "--signal", "dc", "--offset", "0", "--capture", file});
    EXPECT_EQ(ended.err, "");
    ASSERT_TRUE(ended.exited) << ended.err;
    EXPECT_EQ(ended.status, 0) << ended.err;
    const std::vector<std::string> lines = linesOf(fileBytes(file));
    ASSERT_EQ(lines.size(), 1U + kSamplesPerFrame);
    EXPECT_EQ(lines[1], "0,0.000000,1,0.04");
    EXPECT_EQ(testing::entryNames(folder.path().toStdString()),
              std::vector<std::string>{"frame.csv"});
}

// With --timing, every frame captured says its line: paced by default on the simulated converter,
// one sample every 2/38 ms; free-running with --no-pacing, as fast as the converter's accesses
// allow, here at no access time at all. A busy machine may hold samples up: the frame says so,
// and its last sample, held up, lengthens the mean interval.
TEST(Capture, WithTimingSaysTheLineOfEveryFramePacedOrFreeRunning)
{
    static const std::regex timingLine("torvane: frame sampled in [0-9]+\\.[0-9]{3} ms, "
                                       "([0-9]+\\.[0-9]{2}) us per sample, ([0-9]+) late samples?");
    for (const bool pacing : {true, false}) {
        std::vector<std::string> options{"--simulate", "--access-time", "0", "--frames",
                                         "3",          "--capture",     "-", "--timing"};
        if (!pacing) {
            options.emplace_back("--no-pacing");
        }
        const testing::Ended ended = runAsAUser(options);
        ASSERT_TRUE(ended.exited) << ended.err;
        EXPECT_EQ(ended.status, 0) << ended.err;
        int frames = 0;
        for (const std::string& line : linesOf(ended.err)) {
            std::smatch match;
            if (pacing && line.find(" samples came late in a frame: ") != std::string::npos) {
                continue;
            }
            ASSERT_TRUE(std::regex_match(line, match, timingLine)) << line;
            ++frames;
            const int late = std::stoi(match[2]);
            if (pacing && late == 0) {
                EXPECT_EQ(match[1], "52.63") << line;
            }
            if (!pacing) {
                EXPECT_EQ(late, 0) << line;
                EXPECT_LT(testing::pointNumber(match[1].str()), 26.0) << line;
            }
        }
        EXPECT_EQ(frames, 3) << ended.err;
    }
}

// Each failure ends with status 1 and one line, and leaves the folder as it was.
struct Failure {
    const char* name;
    std::vector<std::string> options; // "FOLDER" stands for the scratch folder
    std::string said;                 // what the line says
};

const Failure kFailures[] = {
    {"AFolderThatIsNotThere",
     {"--simulate", "--no-pacing", "--capture", "FOLDER/gone/frame.csv"},
     "cannot write FOLDER/gone/frame.csv: No such file or directory"},
    {"AFileUsedAsAFolder",
     {"--simulate", "--no-pacing", "--capture", "FOLDER/file/frame.csv"},
     "cannot write FOLDER/file/frame.csv: Not a directory"},
    {"AFolderInThePlaceOfTheFile",
     {"--simulate", "--no-pacing", "--capture", "FOLDER/folder"},
     "cannot write FOLDER/folder: Is a directory"},
    // Direct I/O without any permission: refused at the first access.
    {"ARefusedPort", {"--capture", "FOLDER/frame.csv"}, "refused"},
    {"ARefusedPpdevDevice",
     {"--parport", "/dev/torvane-no-such-port", "--capture", "FOLDER/frame.csv"},
     "refused"},
};

class CaptureFailure : public ::testing::TestWithParam<Failure> {};

TEST_P(CaptureFailure, EndsWithStatus1AndOneLineAndWritesNothing)
{
    OpenFolder folder;
    std::ofstream(folder.filePath("file").toStdString()) << "a file\n";
    ASSERT_TRUE(QDir(folder.path()).mkdir("folder"));
    const auto before = testing::entryNames(folder.path().toStdString());
    const auto inFolder = [&folder](std::string text) {
        for (auto at = text.find("FOLDER"); at != std::string::npos; at = text.find("FOLDER")) {
            text.replace(at, 6, folder.path().toStdString());
        }
        return text;
    };
    std::vector<std::string> options;
    for (const std::string& option : GetParam().options) {
        options.push_back(inFolder(option));
    }
    const testing::Ended ended = runAsAUser(options);
    ASSERT_TRUE(ended.exited) << ended.err;
    EXPECT_EQ(ended.status, 1) << ended.err;
    EXPECT_EQ(ended.out, "");
    EXPECT_TRUE(oneLine(ended.err)) << ended.err;
    EXPECT_TRUE(ended.err.starts_with("torvane: ")) << ended.err;
    EXPECT_NE(ended.err.find(inFolder(GetParam().said)), std::string::npos) << ended.err;
    EXPECT_EQ(testing::entryNames(folder.path().toStdString()), before);
}

INSTANTIATE_TEST_SUITE_P(Failures, CaptureFailure, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<Failure>& failure) {
                             return std::string(failure.param.name);
                         });

// A file size limit makes the write fail once the file has begun: no part of it may stay.
TEST(CaptureFailure, AWriteThatFailsHalfWayLeavesNoPartOfTheFile)
{
    QTemporaryDir folder;
    const std::string file = folder.filePath("frame.csv").toStdString();
    const pid_t child = ::fork();
    if (child == 0) {
        const rlimit limit{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        // Without the signal the write fails with EFBIG instead of ending the program.
        ::signal(SIGXFSZ, SIG_IGN);
        const int err = ::open("/dev/null", O_WRONLY);
        ::dup2(err, STDOUT_FILENO);
        ::execl(TORVANE_BINARY, TORVANE_BINARY, "--simulate", "--capture", file.c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(testing::entryNames(folder.path().toStdString()), std::vector<std::string>{});
}

// A stop signal ends a long capture after the frame in progress: the frames complete so far are
// written, whole.
TEST(Capture, AStopSignalKeepsTheFramesCompleteSoFar)
{
    QTemporaryDir folder;
    const QString file = folder.filePath("frames.csv");
    QProcess program;
    // The file being written has no name until the end: the first frame's timing line says when
    // a frame is in progress.
    const QByteArray sampled = testing::startUntilSampling(
        program, TORVANE_BINARY, {"--simulate", "--timing", "--frames", "1000", "--capture", file});
    ASSERT_TRUE(sampled.contains("frame sampled")) << "no frame was sampled within 20 s";
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(10000)) << "the capture did not end after SIGTERM";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    const std::string err = (sampled + program.readAllStandardError()).toStdString();
    EXPECT_NE(err.find("torvane: capture stopped by a signal after "), std::string::npos) << err;
    EXPECT_NE(err.find(" of 1000 frames\n"), std::string::npos) << err;
    EXPECT_EQ(testing::entryNames(folder.path().toStdString()),
              std::vector<std::string>{"frames.csv"});
    const std::vector<std::string> lines = linesOf(fileBytes(file.toStdString()));
    ASSERT_GT(lines.size(), 1U);
    EXPECT_EQ(lines[0], "frame,sample,time_ms,value,volts");
    EXPECT_EQ((lines.size() - 1) % kSamplesPerFrame, 0U) << "a frame was cut short";
    EXPECT_TRUE(lines.back().find(",2799,147.315789,") != std::string::npos) << lines.back();
}

} // namespace
} // namespace torvane
