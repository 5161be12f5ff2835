// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Running a program to its end with a bounded wait, without any toolkit: the core's tests run
// the real tools that read its files, the program's tests the program itself.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace torvane::testing {

// The unprivileged account every Debian system has.
inline constexpr uid_t kNobodyUid = 65534;
inline constexpr gid_t kNogroupGid = 65534;

struct Identity {
    uid_t uid;
    gid_t gid;
};

// In a child between fork and exec: takes the identity for good, or ends the child with 125.
inline void becomeInChild(Identity identity)
{
    if (::setgroups(0, nullptr) != 0 || ::setgid(identity.gid) != 0 ||
        ::setuid(identity.uid) != 0) {
        ::_exit(125);
    }
}

// How a program that ran to its end ended, with everything it printed.
struct Ended {
    bool exited = false; // false: killed by a signal, or still running at the limit and killed
    int status = -1;     // the exit status, when it exited
    std::string out;
    std::string err;
};

// Runs argv (any bytes, not only text) with this environment, the variables given ("NAME=value")
// set in it, as the identity given, and waits at most `limit` for it to end. A signal given as
// pending comes before the program's first instruction: blocked and raised in the child, it
// waits in the program until the program unblocks it.
inline Ended runToEnd(const std::vector<std::string>& argv,
                      const std::vector<std::string>& extraEnvironment = {},
                      std::optional<Identity> as = std::nullopt,
                      std::chrono::milliseconds limit = std::chrono::seconds(20),
                      std::optional<int> pending = std::nullopt)
{
    // Everything the child needs is built before the fork: after it, only system calls.
    std::vector<char*> args;
    for (const std::string& arg : argv) {
        args.push_back(const_cast<char*>(arg.c_str()));
    }
    args.push_back(nullptr);
    const auto overridden = [&extraEnvironment](const std::string& variable) {
        for (const std::string& extra : extraEnvironment) {
            if (variable.starts_with(extra.substr(0, extra.find('=') + 1))) {
                return true;
            }
        }
        return false;
    };
    std::vector<char*> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (!overridden(*variable)) {
            environment.push_back(*variable);
        }
    }
    for (const std::string& variable : extraEnvironment) {
        environment.push_back(const_cast<char*>(variable.c_str()));
    }
    environment.push_back(nullptr);
    int out[2];
    int err[2];
    // Close-on-exec: the program gets the pipes as its standard output and error only.
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0) {
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        ::close(out[0]);
        ::close(err[0]);
        if (as) {
            becomeInChild(*as);
        }
        if (pending) {
            sigset_t held;
            sigemptyset(&held);
            sigaddset(&held, *pending);
            ::sigprocmask(SIG_BLOCK, &held, nullptr);
            ::raise(*pending);
        }
        ::execve(args[0], args.data(), environment.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    Ended ended;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    pollfd reading[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* into[2] = {&ended.out, &ended.err};
    int open = 2;
    while (open > 0 && std::chrono::steady_clock::now() < deadline) {
        if (::poll(reading, 2, 100) < 0 && errno != EINTR) {
            break;
        }
        for (int i = 0; i < 2; ++i) {
            if (reading[i].fd < 0 || (reading[i].revents & (POLLIN | POLLHUP)) == 0) {
                continue;
            }
            char buffer[4096];
            const ssize_t got = ::read(reading[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                into[i]->append(buffer, static_cast<std::size_t>(got));
            } else {
                ::close(reading[i].fd);
                reading[i].fd = -1;
                --open;
            }
        }
    }
    if (open > 0) {
        ::kill(child, SIGKILL);
    }
    for (const pollfd& stillOpen : reading) {
        if (stillOpen.fd >= 0) {
            ::close(stillOpen.fd);
        }
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ended.exited = open == 0 && WIFEXITED(status);
    ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ended;
}

} // namespace torvane::testing
