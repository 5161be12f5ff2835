// SPDX-License-Identifier: GPL-3.0-or-later
// The real program capturing into whatever the name stands for: a FIFO, a device or a socket is
// written in place, the program's own descriptors where they stand, a link's file replaced and the
// link kept; a disk, a folder or a link to nothing is refused and left as it was; a name as long as
// names go, a folder the user may not write and a kill in the middle leave no stray file. The
// samples run free: on a busy machine paced samples come late, which would add a line.
#include "core/scope_state.h"
#include "support/end_reader.h"
#include "support/folder_entries.h"
#include "support/program.h"
#include "support/text_lines.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <map>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <termios.h>
#include <unistd.h>
#include <vector>

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::EndReader;
using testing::fileBytes;
using testing::oneLine;
using testing::OpenFolder;
using testing::runAsAUser;

// One frame as the capture writes it, header first.
::testing::AssertionResult aWholeFrame(const std::string& csv)
{
    const std::vector<std::string> lines = testing::linesOf(csv);
    if (lines.size() != 1 + kSamplesPerFrame) {
        return ::testing::AssertionFailure() << lines.size() << " lines";
    }
    if (lines.front() != "sample,time_ms,value,volts" || !lines.back().starts_with("2799,")) {
        return ::testing::AssertionFailure()
               << "begins " << lines.front() << ", ends " << lines.back();
    }
    return ::testing::AssertionSuccess();
}

TEST(CaptureInPlace, AFifoIsWrittenForItsReader)
{
    OpenFolder folder;
    const std::string fifo = folder.file("frames.csv");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    ::chmod(fifo.c_str(), 0666);
    EndReader reader(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    const testing::Ended ended = runAsAUser({"--simulate", "--no-pacing", "--capture", fifo});
    ASSERT_TRUE(ended.exited) << ended.err;
    EXPECT_EQ(ended.status, 0) << ended.err;
    EXPECT_EQ(ended.err, "");
    EXPECT_TRUE(reader.ended()) << "the program never closed the FIFO";
    EXPECT_TRUE(aWholeFrame(reader.bytes()));
    EXPECT_EQ(testing::entriesWithKinds(folder.path().toStdString()),
              (std::map<std::string, char>{{"frames.csv", 'p'}}));
}

// A FIFO without a reader: the capture waits for one, as a shell redirection does.
TEST(CaptureInPlace, AFifoWithoutAReaderIsWaitedFor)
{
    OpenFolder folder;
    const std::string fifo = folder.file("frames.csv");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0666), 0);
    QProcess program;
    program.start(TORVANE_BINARY,
                  {"--simulate", "--no-pacing", "--capture", QString::fromStdString(fifo)});
    ASSERT_TRUE(program.waitForStarted(10000));
    EXPECT_FALSE(program.waitForFinished(1000))
        << "it ended without a reader: " << program.readAllStandardError().toStdString();
    EndReader reader(::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    EXPECT_TRUE(reader.ended()) << "the program never closed the FIFO";
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_TRUE(aWholeFrame(reader.bytes()));
}

// A pseudo-terminal is the character device anyone may make: what the program writes to it comes
// out at its master, unchanged once the terminal is raw.
TEST(CaptureInPlace, ACharacterDeviceIsWrittenInPlace)
{
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string terminal = ::ptsname(master);
    const int slave = ::open(terminal.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    ASSERT_GE(slave, 0);
    termios raw{};
    ::tcgetattr(slave, &raw);
    ::cfmakeraw(&raw);
    ::tcsetattr(slave, TCSANOW, &raw);
    ::fchmod(slave, 0666); // for the unprivileged user the program runs as
    EndReader reader(master);
    const testing::Ended ended = runAsAUser({"--simulate", "--no-pacing", "--capture", terminal});
    // The master sees its end once this test's own hold on the terminal goes too.
    ::close(slave);
    ASSERT_TRUE(ended.exited) << ended.err;
    EXPECT_EQ(ended.status, 0) << ended.err;
    EXPECT_EQ(ended.err, "");
    EXPECT_TRUE(aWholeFrame(reader.bytes()));
}

TEST(CaptureInPlace, ASocketIsWrittenForTheProgramListening)
{
    OpenFolder folder;
    const std::string name = folder.file("frames.sock");
    const int listening = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    ASSERT_LT(name.size(), sizeof address.sun_path);
    name.copy(address.sun_path, name.size());
    ASSERT_EQ(::bind(listening, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    ASSERT_EQ(::listen(listening, 1), 0);
    ::chmod(name.c_str(), 0777);
    EndReader reader(listening);
    const testing::Ended ended = runAsAUser({"--simulate", "--no-pacing", "--capture", name});
    ASSERT_TRUE(ended.exited) << ended.err;
    EXPECT_EQ(ended.status, 0) << ended.err;
    EXPECT_EQ(ended.err, "");
    EXPECT_TRUE(aWholeFrame(reader.bytes()));
    EXPECT_EQ(testing::entriesWithKinds(folder.path().toStdString()),
              (std::map<std::string, char>{{"frames.sock", 's'}}));
}

// The names of the program's own descriptors: the frame goes where the descriptor leads, here the
// pipes the test reads.
class OwnDescriptor : public ::testing::TestWithParam<const char*> {};

TEST_P(OwnDescriptor, IsWrittenWhereItStands)
{
    const std::string name = GetParam();
    const testing::Ended ended = runAsAUser({"--simulate", "--no-pacing", "--capture", name});
    ASSERT_TRUE(ended.exited) << ended.err;
    EXPECT_EQ(ended.status, 0) << ended.err;
    const bool error = name.ends_with("stderr") || name.ends_with("/2");
    EXPECT_TRUE(aWholeFrame(error ? ended.err : ended.out)) << (error ? ended.out : ended.err);
}

INSTANTIATE_TEST_SUITE_P(Names, OwnDescriptor,
                         ::testing::Values("/dev/stdout", "/dev/stderr", "/dev/fd/1",
                                           "/proc/self/fd/1", "/proc/self/fd/2"),
                         [](const ::testing::TestParamInfo<const char*>& name) {
                             std::string text = name.param;
                             for (char& c : text) {
                                 if (c == '/') {
                                     c = '_';
                                 }
                             }
                             return text.substr(1);
                         });

// A shell's ">>": the frame goes after what the file held, into the same file.
TEST(CaptureInPlace, StandardOutputOpenedForAppendingIsAppendedTo)
{
    OpenFolder folder;
    const std::string log = folder.file("log.csv");
    testing::writeFile(log, "an earlier line\n");
    ::chmod(log.c_str(), 0666);
    struct stat before {};
    ::stat(log.c_str(), &before);
    const testing::ProgramCopy copy;
    ASSERT_TRUE(copy.copied());
    std::optional<testing::Identity> as;
    if (::geteuid() == 0) {
        as = testing::Identity{testing::kNobodyUid, testing::kNogroupGid};
    }
    const testing::Ended ended = testing::runToEnd(
        {"/bin/sh", "-c", "exec \"$0\" --simulate --no-pacing --capture /dev/stdout >>\"$1\"",
         copy.bytes(), log},
        {}, as);
    ASSERT_TRUE(ended.exited) << ended.err;
    EXPECT_EQ(ended.status, 0) << ended.err;
    const std::string written = fileBytes(log);
    ASSERT_TRUE(written.starts_with("an earlier line\n")) << written.substr(0, 80);
    EXPECT_TRUE(aWholeFrame(written.substr(16)));
    struct stat after {};
    ::stat(log.c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino) << "the file was replaced";
}

// Device nodes made in the scratch folder: a copy of /dev/null is written in place, a disk never.
struct DeviceCase {
    const char* name;
    mode_t kind;
    dev_t device;
    int status;
    std::string said; // "FOLDER" stands for the scratch folder
};

void PrintTo(const DeviceCase& device, std::ostream* out)
{
    *out << device.name;
}

class DeviceNode : public ::testing::TestWithParam<DeviceCase> {};

TEST_P(DeviceNode, IsWrittenInPlaceOrRefusedAndStaysItself)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "making device nodes (mknod) needs root";
    }
    OpenFolder folder;
    const std::string node = folder.file("device");
    ASSERT_EQ(::mknod(node.c_str(), GetParam().kind | 0666, GetParam().device), 0);
    ::chmod(node.c_str(), 0666);
    const testing::Ended ended = runAsAUser({"--simulate", "--no-pacing", "--capture", node});
    ASSERT_TRUE(ended.exited) << ended.err;
    EXPECT_EQ(ended.status, GetParam().status) << ended.err;
    EXPECT_EQ(ended.out, "");
    if (GetParam().said.empty()) {
        EXPECT_EQ(ended.err, "");
    } else {
        EXPECT_TRUE(oneLine(ended.err)) << ended.err;
        std::string said = GetParam().said;
        said.replace(said.find("FOLDER"), 6, folder.path().toStdString());
        EXPECT_NE(ended.err.find(said), std::string::npos) << ended.err;
    }
    struct stat after {};
    ASSERT_EQ(::lstat(node.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode & S_IFMT, GetParam().kind);
    EXPECT_EQ(after.st_rdev, GetParam().device);
    EXPECT_EQ(testing::entriesWithKinds(folder.path().toStdString()).size(), 1U);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, DeviceNode,
    ::testing::Values(DeviceCase{"TheNullDevice", S_IFCHR, makedev(1, 3), 0, ""},
                      // A loop device's numbers: it is never opened.
                      DeviceCase{"ADisk", S_IFBLK, makedev(7, 250), 1,
                                 "torvane: cannot write FOLDER/device: it is a block device (a "
                                 "disk), which is never written\n"}),
    [](const ::testing::TestParamInfo<DeviceCase>& c) { return std::string(c.param.name); });

TEST(CaptureThroughALink, ReplacesTheFileItLeadsToAndKeepsTheLink)
{
    OpenFolder folder;
    ASSERT_TRUE(QDir(folder.path()).mkdir("links"));
    ASSERT_TRUE(QDir(folder.path()).mkdir("files"));
    ::chmod(folder.file("links").c_str(), 0777);
    ::chmod(folder.file("files").c_str(), 0777);
    const std::string file = folder.file("files/frame.csv");
    testing::writeFile(file, "an older capture\n");
    ::chmod(file.c_str(), 0644);
    // The file is the running user's own: as root, the unprivileged user's.
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown(file.c_str(), testing::kNobodyUid, testing::kNogroupGid), 0);
    }
    const std::string link = folder.file("links/frame.csv");
    ASSERT_EQ(::symlink("../files/frame.csv", link.c_str()), 0);
    const testing::Ended ended = runAsAUser({"--simulate", "--no-pacing", "--capture", link});
    ASSERT_TRUE(ended.exited) << ended.err;
    EXPECT_EQ(ended.status, 0) << ended.err;
    EXPECT_EQ(ended.err, "");
    EXPECT_TRUE(aWholeFrame(fileBytes(file)));
    char text[64] = {};
    EXPECT_EQ(::readlink(link.c_str(), text, sizeof text - 1), 18) << "the link is gone";
    EXPECT_STREQ(text, "../files/frame.csv");
    EXPECT_EQ(testing::entriesWithKinds(folder.filePath("links").toStdString()),
              (std::map<std::string, char>{{"frame.csv", 'l'}}));
    EXPECT_EQ(testing::entriesWithKinds(folder.filePath("files").toStdString()),
              (std::map<std::string, char>{{"frame.csv", '-'}}));
    struct stat status {};
    ::stat(file.c_str(), &status);
    EXPECT_EQ(status.st_mode & 07777, 0644U) << "the file lost its permissions";
}

TEST(CaptureThroughALink, RefusesALinkThatLeadsToNoFile)
{
    OpenFolder folder;
    const std::string link = folder.file("frame.csv");
    ASSERT_EQ(::symlink("elsewhere.csv", link.c_str()), 0);
    const testing::Ended ended = runAsAUser({"--simulate", "--no-pacing", "--capture", link});
    ASSERT_TRUE(ended.exited) << ended.err;
    EXPECT_EQ(ended.status, 1);
    EXPECT_EQ(ended.out, "");
    EXPECT_EQ(ended.err,
              "torvane: cannot write " + link + ": the symbolic link leads to no file\n");
    EXPECT_EQ(testing::entriesWithKinds(folder.path().toStdString()),
              (std::map<std::string, char>{{"frame.csv", 'l'}}));
}

// 255 bytes, as long as a name may be: written new, then replaced.
TEST(CaptureNames, AsLongAsNamesGoAreWrittenAndReplaced)
{
    OpenFolder folder;
    const std::string name = std::string(251, 'n') + ".csv";
    const std::string file = folder.filePath(QString::fromStdString(name)).toStdString();
    for (const char* time : {"new", "replaced"}) {
        const testing::Ended ended = runAsAUser({"--simulate", "--no-pacing", "--capture", file});
        ASSERT_TRUE(ended.exited) << time << ": " << ended.err;
        EXPECT_EQ(ended.status, 0) << time << ": " << ended.err;
        EXPECT_TRUE(aWholeFrame(fileBytes(file))) << time;
        EXPECT_EQ(testing::entriesWithKinds(folder.path().toStdString()),
                  (std::map<std::string, char>{{name, '-'}}))
            << time;
    }
}

// A folder the user may not write: no new file can be made there, and a file he may write is
// written over in place; one he may not write either is refused and left as it was.
TEST(CaptureNames, AFileInAFolderTheUserMayNotWriteIsWrittenInPlace)
{
    OpenFolder folder;
    const std::string writable = folder.file("writable.csv");
    const std::string kept = folder.file("kept.csv");
    testing::writeFile(writable, "an older capture, and more than a frame's worth of it\n" +
                                     std::string(400000, '.'));
    testing::writeFile(kept, "kept\n");
    ::chmod(writable.c_str(), 0666);
    ::chmod(kept.c_str(), 0444);
    struct stat before {};
    ::stat(writable.c_str(), &before);
    ::chmod(folder.path().toLocal8Bit().constData(), 0555);

    const testing::Ended written =
        runAsAUser({"--simulate", "--no-pacing", "--frames", "2", "--capture", writable});
    const testing::Ended refused = runAsAUser({"--simulate", "--no-pacing", "--capture", kept});
    ::chmod(folder.path().toLocal8Bit().constData(), 0777);

    ASSERT_TRUE(written.exited) << written.err;
    EXPECT_EQ(written.status, 0) << written.err;
    EXPECT_EQ(written.err, "");
    const std::vector<std::string> lines = testing::linesOf(fileBytes(writable));
    ASSERT_EQ(lines.size(), 1 + 2 * kSamplesPerFrame) << "not two frames alone";
    EXPECT_EQ(lines.front(), "frame,sample,time_ms,value,volts");
    EXPECT_TRUE(lines.back().starts_with("1,2799,")) << lines.back();
    struct stat after {};
    ::stat(writable.c_str(), &after);
    EXPECT_EQ(after.st_ino, before.st_ino);

    ASSERT_TRUE(refused.exited) << refused.err;
    EXPECT_EQ(refused.status, 1);
    EXPECT_EQ(refused.err, "torvane: cannot write " + kept + ": Permission denied\n");
    EXPECT_EQ(fileBytes(kept), "kept\n");
    EXPECT_EQ(testing::entriesWithKinds(folder.path().toStdString()),
              (std::map<std::string, char>{{"kept.csv", '-'}, {"writable.csv", '-'}}));
}

// Killed while it writes: the file it replaces stays as it was, and what is left beside it is at
// most one file that says it is torvane's unfinished one.
TEST(CaptureNames, AKillInTheMiddleLeavesAtMostOneUnfinishedFile)
{
    OpenFolder folder;
    const std::string file = folder.file("frames.csv");
    testing::writeFile(file, "an older capture\n");
    QProcess program;
    const QByteArray sampled =
        testing::startUntilSampling(program, TORVANE_BINARY,
                                    {"--simulate", "--no-pacing", "--timing", "--frames", "1000",
                                     "--capture", QString::fromStdString(file)});
    ASSERT_TRUE(sampled.contains("frame sampled")) << "no frame was sampled within 20 s";
    // A frame or two written, the next being sampled.
    program.waitForFinished(400);
    const auto pid = program.processId();
    ::kill(static_cast<pid_t>(pid), SIGKILL);
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(fileBytes(file), "an older capture\n");
    auto entries = testing::entriesWithKinds(folder.path().toStdString());
    entries.erase("frames.csv");
    ASSERT_LE(entries.size(), 1U);
    if (!entries.empty()) {
        const QRegularExpression unfinished(
            QStringLiteral("^torvane-unfinished-%1-[0-9]+\\.tmp$").arg(pid));
        EXPECT_TRUE(unfinished.match(QString::fromStdString(entries.begin()->first)).hasMatch())
            << entries.begin()->first;
    }
}

} // namespace
} // namespace torvane
