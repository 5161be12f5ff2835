// SPDX-License-Identifier: GPL-3.0-or-later
// The real program started without some of its standard descriptors, or writing to a pipe whose
// reader has gone: nothing goes where it does not belong, and only the capture's own output ends
// the program.
#include "support/program.h"

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using namespace std::chrono_literals;

// The program started as a user starts it (as root the test runs it as the unprivileged user,
// from a copy that user may enter), with the descriptors listed closed and the others as given:
// a pipe's write end, or left as the test's own. SIGPIPE has its default action in it, as from a
// shell.
struct Started {
    pid_t pid = -1;
};

Started start(const std::vector<std::string>& options, const std::vector<int>& closed,
              int errorsTo = -1, int outputTo = -1)
{
    static const testing::ProgramCopy copy;
    EXPECT_TRUE(copy.copied());
    const bool root = ::geteuid() == 0;
    std::vector<std::string> argv{copy.bytes()};
    argv.insert(argv.end(), options.begin(), options.end());
    std::vector<char*> args;
    for (std::string& arg : argv) {
        args.push_back(arg.data());
    }
    args.push_back(nullptr);
    std::string offscreen = "QT_QPA_PLATFORM=offscreen";
    std::vector<char*> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        environment.push_back(*variable);
    }
    environment.push_back(offscreen.data());
    environment.push_back(nullptr);
    const pid_t child = ::fork();
    if (child == 0) {
        ::signal(SIGPIPE, SIG_DFL);
        if (errorsTo >= 0) {
            ::dup2(errorsTo, STDERR_FILENO);
        }
        if (outputTo >= 0) {
            ::dup2(outputTo, STDOUT_FILENO);
        }
        for (const int descriptor : closed) {
            ::close(descriptor);
        }
        if (root) {
            testing::becomeInChild({testing::kNobodyUid, testing::kNogroupGid});
        }
        ::execve(args[0], args.data(), environment.data());
        ::_exit(127);
    }
    return {child};
}

// How the process ended: its exit status, 128 + the signal that ended it, or -1 when it had not
// ended within the limit (it is then killed).
int endOf(pid_t pid, std::chrono::milliseconds limit = 20s)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (::waitpid(pid, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(10ms);
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool stillRunningAfter(pid_t pid, std::chrono::milliseconds time)
{
    std::this_thread::sleep_for(time);
    int status = 0;
    return ::waitpid(pid, &status, WNOHANG) == 0;
}

std::string targetOf(pid_t pid, int descriptor)
{
    const std::string link = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(descriptor);
    char target[4096];
    const ssize_t length = ::readlink(link.c_str(), target, sizeof target);
    return length > 0 ? std::string(target, static_cast<std::size_t>(length)) : std::string();
}

// Whether the process's window has loaded the toolkit's platform, which it opens first, and the
// start-up that opens the missing standard descriptors is over: the offscreen platform's plugin
// is among its mappings.
bool windowsPlatformLoaded(pid_t pid)
{
    std::ifstream mappings("/proc/" + std::to_string(pid) + "/maps");
    for (std::string line; std::getline(mappings, line);) {
        if (line.find("libqoffscreen.so") != std::string::npos) {
            return true;
        }
    }
    return false;
}

std::string closedName(const std::vector<int>& closed)
{
    std::string name = "Without";
    for (const int descriptor : closed) {
        name += std::to_string(descriptor);
    }
    return name;
}

class ClosedDescriptors : public ::testing::TestWithParam<std::vector<int>> {};

// Whatever the window opens, the missing standard descriptors stay on /dev/null.
TEST_P(ClosedDescriptors, AreOpenedOnDevNullBeforeTheWindowOpensAnything)
{
    const Started program = start({"--simulate", "--access-time", "0", "--timing"}, GetParam());
    ASSERT_GT(program.pid, 0);
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    // Seen once is enough: the kernel lists the mappings a page at a time, and one that another
    // mapping made meanwhile pushes along can be missed by a later reading.
    bool loaded = false;
    while (!(loaded = windowsPlatformLoaded(program.pid)) &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(10ms);
    }
    ASSERT_TRUE(loaded) << "waited 20 s for the window's platform";
    for (const int descriptor : GetParam()) {
        EXPECT_EQ(targetOf(program.pid, descriptor), "/dev/null") << "descriptor " << descriptor;
    }
    ::kill(program.pid, SIGTERM);
    EXPECT_EQ(endOf(program.pid), 0);
}

// The seen case: without standard error, the timing lines went into the captured file.
TEST_P(ClosedDescriptors, LeaveTheCapturedFileToTheFrames)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ::chmod(QFile::encodeName(folder.path()).constData(), 0777);
    const QString file = folder.filePath("out.csv");
    const Started program = start({"--simulate", "--access-time", "0", "--timing", "--frames", "3",
                                   "--capture", file.toStdString()},
                                  GetParam());
    ASSERT_GT(program.pid, 0);
    EXPECT_EQ(endOf(program.pid), 0);
    const std::string written = testing::fileBytes(file.toStdString());
    EXPECT_TRUE(written.starts_with("frame,sample,")) << written.substr(0, 200);
    EXPECT_EQ(written.find("torvane:"), std::string::npos) << "a message went into the file";
}

INSTANTIATE_TEST_SUITE_P(Standard, ClosedDescriptors,
                         ::testing::Values(std::vector<int>{0}, std::vector<int>{1},
                                           std::vector<int>{2}, std::vector<int>{0, 1, 2}),
                         [](const ::testing::TestParamInfo<std::vector<int>>& closed) {
                             return closedName(closed.param);
                         });

// Reads from the descriptor until `wanted` has come (any text when empty: until its end), for at
// most 20 s. Gives what was read.
std::string readUntil(int descriptor, const std::string& wanted = {})
{
    std::string read;
    const auto deadline = std::chrono::steady_clock::now() + 20s;
    while ((wanted.empty() || read.find(wanted) == std::string::npos) &&
           std::chrono::steady_clock::now() < deadline) {
        pollfd waiting{descriptor, POLLIN, 0};
        if (::poll(&waiting, 1, 100) <= 0) {
            continue;
        }
        char buffer[4096];
        const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
        if (got <= 0) {
            break;
        }
        read.append(buffer, static_cast<std::size_t>(got));
    }
    return read;
}

// `torvane --simulate --timing 2>&1 | head -1`: the reader goes after the first line.
TEST(TimingLinesWithoutAReader, StopWhileTheWindowGoesOn)
{
    int errors[2];
    ASSERT_EQ(::pipe2(errors, O_CLOEXEC), 0);
    const Started program = start({"--simulate", "--access-time", "0", "--timing"}, {}, errors[1]);
    ::close(errors[1]);
    ASSERT_GT(program.pid, 0);
    const std::string printed = readUntil(errors[0], "frame sampled");
    EXPECT_NE(printed.find("frame sampled"), std::string::npos)
        << "waited 20 s for a frame: " << printed;
    ::close(errors[0]);
    EXPECT_TRUE(stillRunningAfter(program.pid, 1s)) << "the window ended with its reader";
    ::kill(program.pid, SIGTERM);
    EXPECT_EQ(endOf(program.pid), 0);
}

// `torvane --simulate --capture - | true`: the capture's own output is gone, which it says. The
// samples run free: a busy machine holds paced samples up, which the capture would say too.
TEST(CaptureToStandardOutputWithoutAReader, EndsWithStatusOneAndOneLine)
{
    int output[2];
    int errors[2];
    ASSERT_EQ(::pipe2(output, O_CLOEXEC), 0);
    ASSERT_EQ(::pipe2(errors, O_CLOEXEC), 0);
    ::close(output[0]);
    const Started program = start(
        {"--simulate", "--no-pacing", "--access-time", "0", "--frames", "5", "--capture", "-"}, {},
        errors[1], output[1]);
    ::close(output[1]);
    ::close(errors[1]);
    ASSERT_GT(program.pid, 0);
    const std::string printed = readUntil(errors[0]);
    ::close(errors[0]);
    EXPECT_EQ(endOf(program.pid), 1);
    // The capture runs without an application object, so under the C library's own locale: its
    // lines are English whatever the desktop's language.
    EXPECT_EQ(printed, "torvane: cannot write standard output: Broken pipe\n");
}

} // namespace
} // namespace torvane
