// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cerrno>
#include <csignal>
#include <exception>
#include <functional>
#include <poll.h>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <unistd.h>

namespace torvane::testing {

// What a child's body returns to ask the test to skip, followed by the reason.
inline constexpr std::string_view kSkipMark = "skip: ";

inline constexpr int kChildLimitMs = 10000;

// Runs body in a forked child, so that identity and capability changes stay there, and returns
// the child's report: body's result (empty for success), or how the child ended if it crashed.
inline std::string runInChild(const std::function<std::string()>& body)
{
    int channel[2];
    if (pipe(channel) != 0) {
        return "pipe failed";
    }
    const pid_t child = fork();
    if (child < 0) {
        return "fork failed";
    }
    if (child == 0) {
        close(channel[0]);
        std::string report;
        try {
            report = body();
        } catch (const std::exception& error) {
            report = std::string("exception: ") + error.what();
        }
        const char* data = report.data();
        std::size_t left = report.size();
        while (left > 0) {
            const ssize_t written = write(channel[1], data, left);
            if (written <= 0) {
                break;
            }
            data += written;
            left -= static_cast<std::size_t>(written);
        }
        _exit(0);
    }
    close(channel[1]);
    std::string report;
    char buffer[256];
    ssize_t got = 0;
    // The body changes identities and capabilities, which take microseconds; a child still
    // silent after kChildLimitMs is stuck and is ended, so that the test fails instead of waiting.
    bool stuck = false;
    pollfd reading{channel[0], POLLIN, 0};
    while (true) {
        const int ready = poll(&reading, 1, kChildLimitMs);
        if (ready == 0) {
            stuck = true;
            kill(child, SIGKILL);
            break;
        }
        if (ready < 0 && errno == EINTR) {
            continue;
        }
        if (ready < 0 || (got = read(channel[0], buffer, sizeof buffer)) <= 0) {
            break;
        }
        report.append(buffer, static_cast<std::size_t>(got));
    }
    close(channel[0]);
    int status = 0;
    waitpid(child, &status, 0);
    if (stuck) {
        return report + "child still running after " + std::to_string(kChildLimitMs) + " ms";
    }
    if (WIFSIGNALED(status)) {
        return report + "child ended by signal " + std::to_string(WTERMSIG(status));
    }
    return report;
}

} // namespace torvane::testing
