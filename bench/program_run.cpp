// SPDX-License-Identifier: GPL-3.0-or-later
#include "program_run.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <stdexcept>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace torvane {

namespace {

constexpr char kFrameReport[] = "torvane: frame sampled in ";
constexpr auto kReportTimeout = std::chrono::seconds(10);
constexpr auto kExitTimeout = std::chrono::seconds(10);
constexpr auto kExitPoll = std::chrono::milliseconds(5);
constexpr std::int64_t kBytesPerKiB = 1024;

std::runtime_error systemError(const std::string& what)
{
    return std::runtime_error(what + ": " + std::strerror(errno));
}

} // namespace

ProgramRun::ProgramRun(const std::string& binary, const std::vector<std::string>& arguments)
{
    std::array<int, 2> pipe{};
    if (::pipe2(pipe.data(), O_CLOEXEC) != 0) {
        throw systemError("pipe2");
    }
    errors_ = pipe[0];

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipe[1], STDERR_FILENO);
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (const std::string& argument : arguments) {
        argv.push_back(const_cast<char*>(argument.c_str()));
    }
    argv.push_back(nullptr);

    start_ = std::chrono::steady_clock::now();
    const int failure =
        ::posix_spawn(&pid_, binary.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipe[1]);
    if (failure != 0) {
        pid_ = -1;
        ::close(errors_);
        errno = failure;
        throw systemError("cannot start " + binary);
    }
}

ProgramRun::~ProgramRun()
{
    if (pid_ > 0) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
    }
    ::close(errors_);
}

std::chrono::nanoseconds ProgramRun::nextFrame()
{
    const auto deadline = std::chrono::steady_clock::now() + kReportTimeout;
    while (!takeFrameLine()) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd readable{errors_, POLLIN, 0};
        const int ready = ::poll(&readable, 1, static_cast<int>(std::max<long>(left.count(), 0)));
        if (ready < 0 && errno != EINTR) {
            throw systemError("poll");
        }
        if (ready == 0) {
            throw std::runtime_error("the program reported no frame in time");
        }
        std::array<char, 4096> bytes{};
        const ssize_t got = ::read(errors_, bytes.data(), bytes.size());
        if (got == 0) {
            throw std::runtime_error("the program ended before its frame report: " + unread_);
        }
        if (got > 0) {
            unread_.append(bytes.data(), static_cast<std::size_t>(got));
        }
    }
    return std::chrono::steady_clock::now() - start_;
}

// Drops the complete lines up to and including the first frame report; false when no complete
// frame report is there yet.
bool ProgramRun::takeFrameLine()
{
    std::size_t lineStart = 0;
    for (std::size_t end = unread_.find('\n'); end != std::string::npos;
         end = unread_.find('\n', lineStart)) {
        const bool frame = unread_.compare(lineStart, sizeof kFrameReport - 1, kFrameReport) == 0;
        lineStart = end + 1;
        if (frame) {
            unread_.erase(0, lineStart);
            return true;
        }
    }
    unread_.erase(0, lineStart);
    return false;
}

std::int64_t ProgramRun::peakResidentBytes() const
{
    std::ifstream status("/proc/" + std::to_string(pid_) + "/status");
    for (std::string field; status >> field;) {
        if (field == "VmHWM:") {
            std::int64_t kib = 0;
            status >> kib;
            return kib * kBytesPerKiB;
        }
    }
    throw std::runtime_error("no VmHWM in the program's /proc status");
}

int ProgramRun::stop()
{
    if (::kill(pid_, SIGTERM) != 0) {
        throw systemError("kill");
    }
    const auto deadline = std::chrono::steady_clock::now() + kExitTimeout;
    int status = 0;
    for (pid_t ended = 0; ended == 0;) {
        ended = ::waitpid(pid_, &status, WNOHANG);
        if (ended < 0) {
            throw systemError("waitpid");
        }
        if (ended == 0 && std::chrono::steady_clock::now() > deadline) {
            throw std::runtime_error("the program did not end on its stop signal");
        }
        if (ended == 0) {
            std::this_thread::sleep_for(kExitPoll);
        }
    }
    pid_ = -1;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

} // namespace torvane
