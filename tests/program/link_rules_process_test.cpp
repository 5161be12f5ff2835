// SPDX-License-Identifier: GPL-3.0-or-later
// A name another user planted in a sticky folder, a link of one's own there and a link in one's
// own folder are written, or refused with nothing written, exactly as a shell's redirection
// treats them: by the capture, by the logger and by the file writer behind Ctrl+S, whatever the
// machine's fs.protected_* settings say (the suite never changes them; a reliability step runs
// the same names under Debian's settings).
#include "ports/support/child_process.h"
#include "support/end_reader.h"
#include "support/program.h"
#include "system/file_replacement.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::fileBytes;
using testing::Identity;

// The user who runs the program, and another one who plants names where both may write.
constexpr Identity kUser{testing::kNobodyUid, testing::kNogroupGid};
constexpr uid_t kOtherUser = testing::kNobodyUid - 1;
constexpr const char* kPrecious = "the user's own notes\n";

// A sticky folder open to all, as /tmp, and the user's own folder with his file in it.
class Folders {
public:
    Folders()
    {
        ::mkdir(sticky().c_str(), 0);
        ::chmod(sticky().c_str(), 01777);
        ::mkdir(own().c_str(), 0755);
        EXPECT_EQ(::chown(own().c_str(), kUser.uid, kUser.gid), 0) << "the user's folder";
        testing::writeFile(precious(), kPrecious);
        ::chmod(precious().c_str(), 0600);
        EXPECT_EQ(::chown(precious().c_str(), kUser.uid, kUser.gid), 0) << "the user's file";
    }
    std::string sticky() const { return root_.filePath("sticky").toStdString(); }
    std::string own() const { return root_.filePath("own").toStdString(); }
    std::string precious() const { return own() + "/precious.txt"; }

private:
    testing::OpenFolder root_;
};

void ownedBy(const std::string& path, uid_t uid)
{
    EXPECT_EQ(::lchown(path.c_str(), uid, kUser.gid), 0) << path;
}

// What the name is, made in the folders: the name written, and what a write through it reaches.
struct Planted {
    std::string name;
    std::string reached;
    bool fifo = false;
};

struct LinkCase {
    const char* label;
    std::function<Planted(const Folders&)> plant;
};

const LinkCase kCases[] = {
    {"ALinkPlantedByAnotherUserInAStickyFolder",
     [](const Folders& folders) {
         const std::string link = folders.sticky() + "/scope.csv";
         EXPECT_EQ(::symlink(folders.precious().c_str(), link.c_str()), 0) << link;
         ownedBy(link, kOtherUser);
         return Planted{link, folders.precious()};
     }},
    {"ALinkOfOnesOwnInAStickyFolder",
     [](const Folders& folders) {
         const std::string link = folders.sticky() + "/scope.csv";
         EXPECT_EQ(::symlink(folders.precious().c_str(), link.c_str()), 0) << link;
         ownedBy(link, kUser.uid);
         return Planted{link, folders.precious()};
     }},
    {"ALinkInOnesOwnFolder",
     [](const Folders& folders) {
         const std::string link = folders.own() + "/scope.csv";
         EXPECT_EQ(::symlink("precious.txt", link.c_str()), 0) << link;
         ownedBy(link, kUser.uid);
         return Planted{link, folders.precious()};
     }},
    {"AFifoPlantedByAnotherUserInAStickyFolder",
     [](const Folders& folders) {
         const std::string fifo = folders.sticky() + "/scope.csv";
         ::mkfifo(fifo.c_str(), 0);
         ::chmod(fifo.c_str(), 0666);
         ownedBy(fifo, kOtherUser);
         return Planted{fifo, fifo, true};
     }},
    {"AFilePlantedByAnotherUserInAStickyFolder",
     [](const Folders& folders) {
         const std::string file = folders.sticky() + "/scope.csv";
         testing::writeFile(file, kPrecious);
         ::chmod(file.c_str(), 0666);
         ownedBy(file, kOtherUser);
         return Planted{file, file};
     }},
};

// How a program ended: "" where it succeeded, else the reason its last line ends with.
std::string reasonPrinted(const testing::Ended& ended)
{
    if (ended.exited && ended.status == 0) {
        return {};
    }
    const auto reason = ended.err.rfind(": ");
    std::string said = reason == std::string::npos ? ended.err : ended.err.substr(reason + 2);
    if (said.ends_with('\n')) {
        said.pop_back();
    }
    return said;
}

// What the shell says to "exec 3>>NAME", which opens the name as "> NAME" does but empties
// nothing: empty where it opens it, else its reason. A FIFO is given a reader for the while.
std::string shellVerdict(const Planted& planted)
{
    const int reader =
        planted.fifo ? ::open(planted.name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    const testing::Ended ended =
        testing::runToEnd({"/bin/sh", "-c", "exec 3>>\"$0\"", planted.name}, {}, kUser);
    if (reader >= 0) {
        ::close(reader);
    }
    return reasonPrinted(ended);
}

// The file writer of Ctrl+S, run as the user in a child of its own: how it ended, as for the
// program ("" or the system's reason).
std::string savedAsTheUser(const std::string& name)
{
    return testing::runInChild([&name] {
        testing::becomeInChild(kUser);
        const int error = replaceFile(name, "saved\n", Waiting::Bounded);
        return error == 0 ? std::string() : std::string(std::strerror(error));
    });
}

// The writers behind the three ways a name is written: how each ended.
struct Writer {
    const char* label;
    std::function<std::string(const std::string& name)> write;
    const char* written; // how what it writes begins
};

const Writer kWriters[] = {
    {"Capture",
     [](const std::string& name) {
         return reasonPrinted(
             testing::runAsAUser({"--simulate", "--no-pacing", "--capture", name}));
     },
     "sample,time_ms,value,volts\n"},
    {"Logger",
     [](const std::string& name) {
         return reasonPrinted(testing::runAsAUser(
             {"--simulate", "--no-pacing", "--measure", "--frames", "1", "--capture", name}));
     },
     "frame,time_s,"},
    {"SaveDialog", savedAsTheUser, "saved\n"},
};

void PrintTo(const LinkCase& linkCase, std::ostream* out)
{
    *out << linkCase.label;
}

void PrintTo(const Writer& writer, std::ostream* out)
{
    *out << writer.label;
}

class KernelRules : public ::testing::TestWithParam<std::tuple<LinkCase, Writer>> {};

TEST_P(KernelRules, RefuseWhatTheShellRefusesAndWriteNothing)
{
    if (::geteuid() != 0) {
        GTEST_SKIP() << "names planted by another user need root to make";
    }
    const auto& [linkCase, writer] = GetParam();
    const Folders folders;
    const Planted planted = linkCase.plant(folders);
    const std::string verdict = shellVerdict(planted);
    const bool fifo = planted.fifo;
    const std::string before = fifo ? std::string() : fileBytes(planted.reached);

    // Opened for reading first, the FIFO lets the writer go on; read whole only where written.
    const int reading = fifo ? ::open(planted.name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC) : -1;
    std::optional<testing::EndReader> reader;
    if (fifo && verdict.empty()) {
        reader.emplace(reading);
    }
    const std::string ended = writer.write(planted.name);

    EXPECT_EQ(ended, verdict) << "the shell says \"" << verdict << "\", the writer \"" << ended
                              << "\"";
    const std::string after = !fifo ? fileBytes(planted.reached) : reader ? reader->bytes() : "";
    if (verdict.empty()) {
        EXPECT_TRUE(after.starts_with(writer.written)) << after.substr(0, 80);
    } else {
        EXPECT_EQ(after, before) << "refused, yet written";
    }
    if (fifo && !reader) {
        char byte = 0;
        EXPECT_LE(::read(reading, &byte, 1), 0) << "refused, yet written";
        ::close(reading);
    }
}

INSTANTIATE_TEST_SUITE_P(Names, KernelRules,
                         ::testing::Combine(::testing::ValuesIn(kCases),
                                            ::testing::ValuesIn(kWriters)),
                         [](const ::testing::TestParamInfo<std::tuple<LinkCase, Writer>>& param) {
                             return std::string(std::get<0>(param.param).label) + "_" +
                                    std::get<1>(param.param).label;
                         });

} // namespace
} // namespace torvane
