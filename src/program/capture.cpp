// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/capture.h"

#include "core/acquisition.h"
#include "core/frame_csv.h"
#include "core/scope_state.h"
#include "core/timed_frame_driver.h"
#include "ports/monotonic_clock.h"
#include "program/file_replacement.h"
#include "program/stop_signals.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <unistd.h>

namespace torvane {

namespace {

// Standard output or a file replaced whole at the end.
class Output {
public:
    explicit Output(const std::string& file)
    {
        if (file != "-")
            replacement_ = std::make_unique<FileReplacement>(file);
    }

    bool write(std::string_view bytes)
    {
        if (replacement_)
            return replacement_->write(bytes);
        errorNumber_ = writeAll(STDOUT_FILENO, bytes);
        return errorNumber_ == 0;
    }

    bool commit() { return !replacement_ || replacement_->commit(); }

    int errorNumber() const { return replacement_ ? replacement_->errorNumber() : errorNumber_; }

private:
    std::unique_ptr<FileReplacement> replacement_;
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

int cannotWrite(const CommandLine& commandLine, int errorNumber)
{
    const std::string name = *commandLine.capture == "-" ? "standard output" : *commandLine.capture;
    std::fprintf(stderr, "torvane: cannot write %s: %s\n", name.c_str(), reasonFor(errorNumber));
    return 1;
}

} // namespace

int runCapture(Port& port, const CommandLine& commandLine)
{
    Output output(*commandLine.capture);
    if (output.errorNumber() != 0)
        return cannotWrite(commandLine, output.errorNumber());
    const StopSignalCatch stopSignals;

    ScopeState etat;
    etat.resetToDefaults();
    const auto pause = std::chrono::milliseconds(etat.periodeEch * kMsPerPauseStep);
    MonotonicClock clock;
    TimedFrameDriver frames(port, clock,
                            {.timing = commandLine.timing, .calibrate = commandLine.calibrate});
    std::int32_t spinValue = 0; // SpinEdit1 at its start
    const auto sample = [&] {
        std::this_thread::sleep_for(pause);
        frames.acquire(spinValue, etat.echantillons);
        if (const auto calibrated = frames.spinValueSet())
            spinValue = *calibrated;
    };

    try {
        // The calibration's frames come first and are not written.
        while (frames.calibrating() && !stopSignals.requested())
            sample();
        const FrameColumn column =
            commandLine.frames > 1 ? FrameColumn::With : FrameColumn::Without;
        // The header goes out with the first frame: a refused port writes nothing at all.
        std::string lines = frameCsvHeader(column);
        int captured = 0;
        while (captured < commandLine.frames && !stopSignals.requested()) {
            sample();
            appendFrameCsv(lines, Frame(etat.echantillons.data(), kSamplesPerFrame), column,
                           captured);
            if (!output.write(lines))
                return cannotWrite(commandLine, output.errorNumber());
            lines.clear();
            ++captured;
        }
        // Stopped before the first frame: the header alone.
        if (!lines.empty() && !output.write(lines))
            return cannotWrite(commandLine, output.errorNumber());
        if (captured < commandLine.frames)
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
