// SPDX-License-Identifier: GPL-3.0-or-later
// What a capture leaves of the file it was given when it cannot finish: a refused port and a stop
// before the first frame leave it as it was, a full disk leaves it as it was or, for the logger,
// ending with its last whole line, and a capture without end written over in place grows the file
// as it goes instead of holding everything in memory.
#include "core/scope_state.h"
#include "support/end_reader.h"
#include "support/folder_entries.h"
#include "support/program.h"
#include "support/text_lines.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <optional>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <QProcess>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::fileBytes;
using testing::OpenFolder;
using testing::runAsAUser;

constexpr const char* kOlder = "an older capture, kept\n";

std::vector<std::string> with(std::vector<std::string> options,
                              const std::vector<std::string>& more)
{
    options.insert(options.end(), more.begin(), more.end());
    return options;
}

// The ways of capturing that each write a file of their own kind.
const std::vector<std::vector<std::string>> kCaptures = {
    {}, {"--frames", "3"}, {"--frames", "0"}, {"--measure"}, {"--measure", "--frames", "0"}};

TEST(RefusedPort, LeavesTheFileAsItWas)
{
    OpenFolder folder;
    const std::string notADevice = folder.file("notadev");
    testing::writeFile(notADevice, "");
    for (const auto& capture : kCaptures) {
        const std::string file = folder.file("old.csv");
        testing::writeFile(file, kOlder);
        ::chmod(file.c_str(), 0666);
        const testing::Ended ended =
            runAsAUser(with({"--parport", notADevice, "--capture", file}, capture));
        const std::string shown = capture.empty() ? "one frame" : capture.front() + "...";
        ASSERT_TRUE(ended.exited) << shown << ": " << ended.err;
        EXPECT_EQ(ended.status, 1) << shown << ": " << ended.err;
        EXPECT_TRUE(testing::oneLine(ended.err)) << shown << ": " << ended.err;
        EXPECT_EQ(fileBytes(file), kOlder) << shown;
    }
}

// A stop that is there before the program's first instruction (here held back by the mask it
// was started with) ends it before any frame: with status 0 and one line, and nothing written.
TEST(StopBeforeTheFirstFrame, LeavesTheTargetAsItWas)
{
    const testing::ProgramCopy copy;
    ASSERT_TRUE(copy.copied());
    std::optional<testing::Identity> as;
    if (::geteuid() == 0) {
        as = testing::Identity{testing::kNobodyUid, testing::kNogroupGid};
    }
    for (const char* name : {"new.csv", "old.csv", "new.sr", "old.sr"}) {
        for (const auto& capture : kCaptures) {
            if (std::string(name).ends_with(".sr") && !capture.empty()) {
                continue; // a session holds one frame
            }
            OpenFolder folder;
            const std::string file = folder.file(name);
            const bool old = std::string(name).starts_with("old");
            if (old) {
                testing::writeFile(file, kOlder);
                ::chmod(file.c_str(), 0666);
            }
            const testing::Ended ended =
                testing::runToEnd(with({copy.bytes(), "--simulate", "--capture", file}, capture),
                                  {}, as, std::chrono::seconds(20), SIGTERM);
            const std::string shown =
                std::string(name) + (capture.empty() ? "" : " " + capture.front() + "...");
            ASSERT_TRUE(ended.exited) << shown << ": " << ended.err;
            EXPECT_EQ(ended.status, 0) << shown << ": " << ended.err;
            EXPECT_EQ(ended.err, "torvane: capture stopped by a signal before its first frame: "
                                 "nothing is written to " +
                                     file + "\n")
                << shown;
            const auto entries = testing::entriesWithKinds(folder.path().toStdString());
            if (old) {
                EXPECT_EQ(fileBytes(file), kOlder) << shown;
            } else {
                EXPECT_TRUE(entries.empty()) << shown << ": a file was made";
            }
        }
    }
}

TEST(StopWhileWaitingForAReader, EndsTheWaitWithStatusZero)
{
    OpenFolder folder;
    const std::string fifo = folder.file("frames.csv");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    QProcess program;
    program.start(TORVANE_BINARY,
                  {"--simulate", "--no-pacing", "--capture", QString::fromStdString(fifo)});
    ASSERT_TRUE(program.waitForStarted(10000)) << "the program did not start within 10 s";
    // Most likely waiting for the reader by then; a stop before the wait must end it the same.
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(10000)) << "the stop did not end the wait within 10 s";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    // As root the program first says that it keeps root's identity.
    const std::string said = program.readAllStandardError().toStdString();
    EXPECT_TRUE(said.ends_with("torvane: capture stopped by a signal before its first frame: "
                               "nothing is written to " +
                               fifo + "\n"))
        << said;
    struct stat status {};
    ASSERT_EQ(::lstat(fifo.c_str(), &status), 0);
    EXPECT_TRUE(S_ISFIFO(status.st_mode));
}

// A small file system of the test's own, the room on it as given.
class SmallDisk {
public:
    explicit SmallDisk(std::size_t kibibytes)
    {
        const std::string options = "size=" + std::to_string(kibibytes) + "k,mode=0755";
        mounted_ = ::mount("tmpfs", mountPoint().c_str(), "tmpfs", MS_NOSUID | MS_NODEV,
                           options.c_str()) == 0;
        error_ = mounted_ ? 0 : errno;
    }
    ~SmallDisk()
    {
        if (mounted_) {
            ::umount2(mountPoint().c_str(), MNT_DETACH);
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    bool mounted() const { return mounted_; }
    std::string whyNot() const { return std::strerror(error_); }
    std::string mountPoint() const { return folder_.path().toStdString(); }

private:
    OpenFolder folder_;
    bool mounted_ = false;
    int error_ = 0;
};

// The file in a folder the user may not write, on a disk with less room than the new frames:
// written over in place, with their room reserved first, so that it is left whole.
TEST(FullDisk, LeavesAFileWrittenOverInPlaceAsItWas)
{
    SmallDisk disk(148); // 105,000 bytes of file in 26 pages, and about 40 KiB free
    if (!disk.mounted()) {
        if (::geteuid() != 0) {
            GTEST_SKIP() << "mounting a small file system needs root";
        }
        FAIL() << "cannot mount a tmpfs: " << disk.whyNot();
    }
    const std::string file = disk.mountPoint() + "/data.csv";
    std::string older;
    for (int line = 0; older.size() < 105000; ++line) {
        older += "an older line " + std::to_string(line) + "\n";
    }
    older.resize(105000);
    testing::writeFile(file, older);
    ::chmod(file.c_str(), 0666);
    ASSERT_EQ(::chown(file.c_str(), testing::kNobodyUid, testing::kNogroupGid), 0);
    const testing::Ended ended =
        runAsAUser({"--simulate", "--no-pacing", "--frames", "3", "--capture", file});
    ASSERT_TRUE(ended.exited) << ended.err;
    EXPECT_EQ(ended.status, 1) << ended.err;
    EXPECT_EQ(ended.err, "torvane: cannot write " + file + ": No space left on device\n");
    EXPECT_TRUE(fileBytes(file) == older) << "the file was changed";
}

// The logger fills the disk: its file ends with the last line it wrote whole.
TEST(FullDisk, EndsTheLoggersFileWithAWholeLine)
{
    SmallDisk disk(64);
    if (!disk.mounted()) {
        if (::geteuid() != 0) {
            GTEST_SKIP() << "mounting a small file system needs root";
        }
        FAIL() << "cannot mount a tmpfs: " << disk.whyNot();
    }
    ::chmod(disk.mountPoint().c_str(), 0777);
    // One page left: some sixty lines.
    testing::writeFile(disk.mountPoint() + "/filler", std::string(60 * 1024, 'f'));
    const std::string log = disk.mountPoint() + "/log.csv";
    const testing::Ended ended = runAsAUser({"--simulate", "--no-pacing", "--access-time", "0",
                                             "--measure", "--frames", "0", "--capture", log});
    ASSERT_TRUE(ended.exited) << ended.err;
    EXPECT_EQ(ended.status, 1) << ended.err;
    EXPECT_EQ(ended.err, "torvane: cannot write " + log + ": No space left on device\n");
    const std::string written = fileBytes(log);
    ASSERT_GT(written.size(), 500U) << "the disk was full before the logger began";
    EXPECT_TRUE(written.ends_with('\n')) << "ends with ..." << written.substr(written.size() - 40);
    const std::vector<std::string> lines = testing::linesOf(written);
    for (std::size_t line = 1; line < lines.size(); ++line) {
        EXPECT_TRUE(lines[line].starts_with(std::to_string(line - 1) + ","))
            << "line " << line << ": " << lines[line];
    }
}

// Without an end, in a folder the user may not write: the file grows in place as frames come.
TEST(CaptureWithoutEnd, GrowsAFileWrittenOverInPlaceAsItGoes)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "a folder the user may not write needs another user than root's";
    }
    OpenFolder scratch;
    const std::string folder = scratch.file("kept");
    ::mkdir(folder.c_str(), 0755);
    const std::string file = folder + "/frames.csv";
    testing::writeFile(file, kOlder);
    ::chmod(file.c_str(), 0666);
    struct stat before {};
    ::stat(file.c_str(), &before);

    const testing::ProgramCopy copy;
    ASSERT_TRUE(copy.copied());
    QProcess program;
    program.setChildProcessModifier([] {
        testing::becomeInChild({testing::kNobodyUid, testing::kNogroupGid});
    });
    program.start(copy.path(), {"--simulate", "--no-pacing", "--frames", "0", "--capture",
                                QString::fromStdString(file)});
    ASSERT_TRUE(program.waitForStarted(10000)) << "the program did not start within 10 s";
    constexpr std::size_t kFramesSeen = 3;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    struct stat growing {};
    while (::stat(file.c_str(), &growing) == 0 &&
           static_cast<std::size_t>(growing.st_size) < kFramesSeen * kSamplesPerFrame * 20 &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(10000)) << "the stop did not end the capture within 10 s";
    ASSERT_GE(static_cast<std::size_t>(growing.st_size), kFramesSeen * kSamplesPerFrame * 20)
        << "waited 30 s for the file to grow while the capture ran";
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();

    const std::vector<std::string> lines = testing::linesOf(fileBytes(file));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front(), "frame,sample,time_ms,value,volts");
    EXPECT_EQ((lines.size() - 1) % kSamplesPerFrame, 0U) << "not whole frames";
    struct stat after {};
    ::stat(file.c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
}

} // namespace
} // namespace torvane
