// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/capture.h"

#include "core/acquisition.h"
#include "core/frame_csv.h"
#include "core/measure_csv.h"
#include "core/measurements.h"
#include "core/scope_state.h"
#include "core/sigrok_session.h"
#include "core/timed_frame_driver.h"
#include "ports/monotonic_clock.h"
#include "program/file_replacement.h"
#include "program/stop_signals.h"
#include "program/write_target.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <unistd.h>
#include <utility>

namespace torvane {

namespace {

// How the file takes the frames: whole at the end, or growing line by line as they come.
enum class Growth { Whole, LineByLine };

// Standard output, a file replaced whole at the end, or, line by line, a regular file written in
// place as a shell's redirection would, so that a reader following it sees each line as it comes.
// Devices, FIFOs and sockets are written in place either way.
class Output {
public:
    Output(const std::string& file, Growth growth)
    {
        if (file == "-") {
            fd_ = STDOUT_FILENO;
            return;
        }
        if (growth == Growth::LineByLine) {
            const WriteTarget target = findWriteTarget(file);
            if (target.errorNumber != 0) {
                errorNumber_ = target.errorNumber;
                return;
            }
            if (target.kind == WriteTarget::Kind::NewFile ||
                target.kind == WriteTarget::Kind::RegularFile) {
                ownFd_ = ::open(target.path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC,
                                kNewFileMode);
                fd_ = ownFd_;
                errorNumber_ = fd_ < 0 ? errno : 0;
                return;
            }
        }
        replacement_ = std::make_unique<FileReplacement>(file);
    }
    ~Output()
    {
        if (ownFd_ >= 0)
            ::close(ownFd_);
    }
    Output(const Output&) = delete;
    Output& operator=(const Output&) = delete;

    bool write(std::string_view bytes)
    {
        if (replacement_)
            return replacement_->write(bytes);
        errorNumber_ = writeAll(fd_, bytes);
        return errorNumber_ == 0;
    }

    bool commit()
    {
        if (replacement_)
            return replacement_->commit();
        if (ownFd_ >= 0 && ::close(std::exchange(ownFd_, -1)) != 0) {
            errorNumber_ = errno;
            return false;
        }
        return true;
    }

    int errorNumber() const { return replacement_ ? replacement_->errorNumber() : errorNumber_; }

private:
    // As any new file: the umask applies.
    static constexpr mode_t kNewFileMode = 0666;

    std::unique_ptr<FileReplacement> replacement_;
    int fd_ = -1;
    int ownFd_ = -1; // the regular file written line by line
    int errorNumber_ = 0;
};

// The system's words, except for what the file writer refuses on its own.
const char* reasonFor(int errorNumber)
{
    switch (errorNumber) {
    case ENOTSUP:
        return "it is a block device (a disk), which is never written";
    case ENOLINK:
        return "the symbolic link leads to no file";
    default:
        return std::strerror(errorNumber);
    }
}

// A frame's late samples, where it was paced: free-running samples have no time to be late for.
std::optional<std::int64_t> lateSamplesOf(const CommandLine& commandLine, const FrameTiming& timing)
{
    if (!commandLine.pacing)
        return std::nullopt;
    return timing.lateSamples;
}

int cannotWrite(const CommandLine& commandLine, int errorNumber)
{
    const std::string name = *commandLine.capture == "-" ? "standard output" : *commandLine.capture;
    std::fprintf(stderr, "torvane: cannot write %s: %s\n", name.c_str(), reasonFor(errorNumber));
    return 1;
}

} // namespace

int runCapture(Port& port, const CommandLine& commandLine)
{
    Output output(*commandLine.capture, commandLine.measure ? Growth::LineByLine : Growth::Whole);
    if (output.errorNumber() != 0)
        return cannotWrite(commandLine, output.errorNumber());
    const StopSignalCatch stopSignals;

    ScopeState etat;
    etat.resetToDefaults();
    const auto pause = std::chrono::milliseconds(etat.periodeEch * kMsPerPauseStep);
    MonotonicClock clock;
    TimedFrameDriver frames(port, clock, frameOptions(commandLine));
    constexpr std::int32_t kSpinValue = 0; // SpinEdit1 at its start
    const auto sample = [&] {
        std::this_thread::sleep_for(pause);
        return frames.acquire(kSpinValue, etat.echantillons);
    };

    try {
        // --frames 0 takes frames until a stop signal.
        const bool untilStopped = commandLine.frames == 0;
        const FrameColumn column =
            commandLine.frames != 1 ? FrameColumn::With : FrameColumn::Without;
        // The header goes out with the first frame: a refused port writes nothing at all.
        // A sigrok session (.sr) holds the one frame, whole.
        const bool session = namesSigrokSession(*commandLine.capture);
        std::string lines = commandLine.measure ? measureCsvHeader()
                            : session           ? std::string()
                                                : frameCsvHeader(column);
        int captured = 0;
        std::int64_t firstStartNs = 0;
        while ((untilStopped || captured < commandLine.frames) && !stopSignals.requested()) {
            const FrameTiming timing = sample();
            const Frame frame(etat.echantillons.data(), kSamplesPerFrame);
            if (captured == 0)
                firstStartNs = timing.startNs;
            if (commandLine.measure) {
                appendMeasureCsv(lines, {.frame = captured,
                                         .sinceFirstNs = timing.startNs - firstStartNs,
                                         .measures = mesureTrame(frame, timing.usPerSample()),
                                         .lateSamples = lateSamplesOf(commandLine, timing)});
            } else if (session) {
                lines = sigrokSession(frame);
            } else {
                appendFrameCsv(lines, frame, column, captured);
            }
            if (!output.write(lines))
                return cannotWrite(commandLine, output.errorNumber());
            lines.clear();
            ++captured;
        }
        if (session && captured == 0) {
            std::fprintf(stderr,
                         "torvane: capture stopped by a signal before its frame: %s is not "
                         "written\n",
                         commandLine.capture->c_str());
            return 1;
        }
        // Stopped before the first frame: the header alone.
        if (!lines.empty() && !output.write(lines))
            return cannotWrite(commandLine, output.errorNumber());
        if (untilStopped)
            std::fprintf(stderr, "torvane: capture stopped by a signal after %d frames\n",
                         captured);
        else if (captured < commandLine.frames)
            std::fprintf(stderr, "torvane: capture stopped by a signal after %d of %d frames\n",
                         captured, commandLine.frames);
    } catch (const EPrivilege&) {
        // The port has said why on standard error at its first refusal.
        return 1;
    }
    if (!output.commit())
        return cannotWrite(commandLine, output.errorNumber());
    return 0;
}

} // namespace torvane
