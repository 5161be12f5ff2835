// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/capture.h"

#include "core/acquisition/acquisition.h"
#include "core/acquisition/timed_frame_driver.h"
#include "core/acquisition/trigger.h"
#include "core/files/frame_csv.h"
#include "core/files/logger_csv.h"
#include "core/files/logger_schedule.h"
#include "core/files/sigrok_session.h"
#include "core/measure/frame_measures.h"
#include "core/scope_state.h"
#include "core/text/name_bytes.h"
#include "ports/monotonic_clock.h"
#include "program/capture_clock.h"
#include "program/stop_signal_catch.h"
#include "system/file_replacement.h"

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <thread>

namespace torvane {

namespace {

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
    if (!commandLine.pacing) {
        return std::nullopt;
    }
    return timing.lateSamples;
}

std::string nameOf(const CommandLine& commandLine)
{
    return *commandLine.capture == "-" ? "standard output" : printableName(*commandLine.capture);
}

int cannotWrite(const CommandLine& commandLine, int errorNumber)
{
    std::fprintf(stderr, "torvane: cannot write %s: %s\n", nameOf(commandLine).c_str(),
                 reasonFor(errorNumber));
    return 1;
}

// A stop before any frame leaves the target as it was, not even a header in it. Waiting for a
// trigger, frames may have been sampled all the same: the line says that none triggered.
int stoppedBeforeTheFirstFrame(const CommandLine& commandLine)
{
    const char* frame = commandLine.triggerMode == ModeSynchro::Auto ? "frame" : "triggered frame";
    std::fprintf(stderr,
                 "torvane: capture stopped by a signal before its first %s: nothing is written to "
                 "%s\n",
                 frame, nameOf(commandLine).c_str());
    return 0;
}

// Whether the frame is written: every one in auto mode; in normal and single mode, only one that
// triggers, searched as the window searches it at the time base it starts with.
bool kept(const CommandLine& commandLine, const ScopeState& etat)
{
    if (commandLine.triggerMode == ModeSynchro::Auto) {
        return true;
    }
    return chercheDebutTrace(etat.echantillons, *commandLine.level, commandLine.synchro,
                             etat.baseTemps)
        .declenche;
}

// A frame's timing, and the wall clock read as it started.
struct Sampled {
    FrameTiming timing;
    LocalTime startedAt;
};

} // namespace

int runCapture(Port& port, const CommandLine& commandLine, StopSignalCatch& stopSignals)
{
    SystemCaptureClock captureClock(stopSignals);
    return runCapture(port, commandLine, stopSignals, captureClock);
}

int runCapture(Port& port, const CommandLine& commandLine, StopSignalCatch& stopSignals,
               CaptureClock& captureClock)
{
    // A stop now ends the wait for a FIFO's reader at once.
    stopSignals.interruptWaits();
    const std::string& file = *commandLine.capture;
    // A sigrok session (.sr) holds the one frame, whole.
    const bool session = namesSigrokSession(file);
    const Growth growth = commandLine.measure       ? Growth::LineByLine
                          : commandLine.frames == 0 ? Growth::Unbounded
                                                    : Growth::Whole;
    FileReplacement output(file == "-" ? std::string("/dev/stdout") : file, Waiting::AsAShell,
                           growth);
    if (output.errorNumber() == EINTR && stopSignals.requested()) {
        return stoppedBeforeTheFirstFrame(commandLine);
    }
    if (output.errorNumber() != 0) {
        return cannotWrite(commandLine, output.errorNumber());
    }

    ScopeState etat;
    etat.resetToDefaults();
    const auto pause = std::chrono::milliseconds(etat.periodeEch * kMsPerPauseStep);
    MonotonicClock clock;
    TimedFrameDriver frames(port, clock, frameOptions(commandLine));
    constexpr std::int32_t kSpinValue = 0; // SpinEdit1 at its start
    // The wait for a logger's line stands for the pause: the frame follows it at once, from the
    // line's moment.
    const auto sample = [&](bool afterThePause) {
        if (afterThePause) {
            std::this_thread::sleep_for(pause);
        }
        const LocalTime startedAt = captureClock.localTime();
        return Sampled{frames.acquire(kSpinValue, etat.echantillons), startedAt};
    };
    const auto sleepUntil = [&](std::int64_t deadlineNs) {
        return captureClock.sleepUntil(frames.timeLine(), deadlineNs);
    };

    // --frames 0 takes frames until a stop signal.
    const bool untilStopped = commandLine.frames == 0;
    int captured = 0;
    const auto moreWanted = [&] { return untilStopped || captured < commandLine.frames; };
    try {
        const FrameColumn column =
            commandLine.frames != 1 ? FrameColumn::With : FrameColumn::Without;
        // The header goes out with the first frame: a refused port writes nothing at all.
        std::string lines = commandLine.measure ? loggerCsvHeader()
                            : session           ? std::string()
                                                : frameCsvHeader(column);
        std::int64_t firstStartNs = 0;
        std::optional<LoggerSchedule> schedule;
        bool atItsMoment = false;
        while (moreWanted() && !stopSignals.requested()) {
            const Sampled sampled = sample(!atItsMoment);
            atItsMoment = false;
            const FrameTiming& timing = sampled.timing;
            if (!kept(commandLine, etat)) {
                continue;
            }
            const Frame frame(etat.echantillons.data(), kSamplesPerFrame);
            if (captured == 0) {
                firstStartNs = timing.startNs;
                if (commandLine.everyNs) {
                    schedule.emplace(firstStartNs, *commandLine.everyNs);
                }
            }
            if (commandLine.measure) {
                appendLoggerLine(lines, {.frame = captured,
                                         .sinceFirstNs = timing.startNs - firstStartNs,
                                         .measures = mesureTrame(frame, timing.usPerSample()),
                                         .lateSamples = lateSamplesOf(commandLine, timing),
                                         .clock = sampled.startedAt});
            } else if (session) {
                lines = sigrokSession(frame);
            } else {
                appendFrameCsv(lines, frame, column, captured);
            }
            if (!output.write(lines)) {
                return cannotWrite(commandLine, output.errorNumber());
            }
            lines.clear();
            ++captured;
            if (schedule && moreWanted()) {
                if (!schedule->waitForTheNextLine(frames.timeLine(), sleepUntil)) {
                    break;
                }
                atItsMoment = true;
            }
        }
    } catch (const EPrivilege&) {
        // The port has said why on standard error at its first refusal.
        return 1;
    }
    if (captured == 0) {
        return stoppedBeforeTheFirstFrame(commandLine);
    }
    if (!output.commit()) {
        return cannotWrite(commandLine, output.errorNumber());
    }
    if (untilStopped) {
        std::fprintf(stderr, "torvane: capture stopped by a signal after %d %s\n", captured,
                     captured == 1 ? "frame" : "frames");
    } else if (captured < commandLine.frames) {
        std::fprintf(stderr, "torvane: capture stopped by a signal after %d of %d frames\n",
                     captured, commandLine.frames);
    }
    return 0;
}

} // namespace torvane
