// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <sys/types.h>
#include <vector>

namespace torvane {

// The real program in a process of its own, watched through the line that its --timing option
// writes on standard error after every frame. Every failure to start, watch or stop it throws
// std::runtime_error.
class ProgramRun {
public:
    // Starts binary with the arguments; the environment is this process's own.
    ProgramRun(const std::string& binary, const std::vector<std::string>& arguments);
    // Kills the program if it still runs.
    ~ProgramRun();

    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // Waits for the program's next frame report and returns when it arrived, counted from just
    // before the process was created.
    std::chrono::nanoseconds nextFrame();
    // The kernel's high-water mark of the process's resident memory so far, in bytes.
    std::int64_t peakResidentBytes() const;
    // Ends the program the way a session's stop signal does and waits for its exit; its exit
    // status, or -1 when it did not exit normally.
    int stop();

private:
    bool takeFrameLine();

    std::chrono::steady_clock::time_point start_;
    pid_t pid_ = -1;
    int errors_ = -1; // read end of the program's standard error
    std::string unread_;
};

} // namespace torvane
