// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/acquisition/timed_frame_driver.h"
#include "core/acquisition/trigger.h"
#include "ports/port_choice.h"

#include <cstdint>
#include <optional>
#include <string>

#include <QStringList>

namespace torvane {

// The exit status of a command line the program refuses.
inline constexpr int kUsageExitStatus = 2;

// The most frames one --capture takes: some forty hours of frames.
inline constexpr int kMaxCaptureFrames = 1'000'000;

// The command line ends the program before any window: help, version, or a refusal.
struct ExitRequest {
    int status = 0;
    std::string text;      // printed as it is, final newline included
    bool toStderr = false; // standard error instead of standard output
};

// What the command line asks for: the port to sample, whether to time each frame and how to
// trigger, unless it ends the program at once. The file and device names are the very bytes of the
// arguments, for the system calls; printableName shows them.
struct CommandLine {
    PortChoice port{};
    bool timing = false;                    // --timing: one line per frame on standard error
    bool calibrate = false;                 // --calibrate: paced, saying so after the first frame
    bool pacing = false;                    // a sample every 2/38 ms: --calibrate, or --simulate
                                            // without --no-pacing
    std::optional<std::string> capture{};   // --capture FILE: frames to FILE ("-": standard output)
    int frames = 1;                         // --frames N, with --capture; 0: until a stop signal
    bool measure = false;                   // --measure: one line of measurements per frame
    std::optional<std::int64_t> everyNs{};  // --every SECONDS: a line of --measure every so many
                                            // nanoseconds instead
    bool measurements = false;              // --measurements: the measurement window at start
    bool spectrum = false;                  // --spectrum: the spectrum window at start
    std::optional<std::string> reference{}; // --reference FILE: the memorised trace at start
    ModeSynchro triggerMode = ModeSynchro::Auto; // --trigger
    Synchro synchro{}; // --edge, --trigger-rule, --hysteresis and --trigger-position, in steps
    std::optional<std::int32_t> level{}; // --level, in converter steps (0..kHighestValue)
    bool triggerWindow = false;          // --trigger-window: the trigger window at start
    std::optional<ExitRequest> exit{};
};

// Whether --capture FILE writes a sigrok session: FILE ends in .sr, in any case.
bool namesSigrokSession(const std::string& file);

// Reads the options: --simulate with --signal, --frequency, --amplitude, --offset, --access-time
// and --no-pacing for the simulated converter; --parport DEVICE; --timing; --calibrate; --capture
// FILE with --frames N (0, until a stop signal, to kMaxCaptureFrames), --measure and --every
// SECONDS (0.5 to 86400);
// --measurements; --spectrum; --reference FILE; --trigger, --level, --edge, --trigger-rule,
// --hysteresis,
// --trigger-position and --trigger-window; --help; --version. Volts become converter steps of
// 0.04 V by the nearest step, a half step up (1.62 V is level 41). With neither --simulate nor
// --parport the port is reached directly. Qt's own options are accepted and left in place for the
// application object, which takes them when it is built. --help and --version exit with status 0
// and their text on standard output. Every mistake (an unknown option or argument, a missing
// value, a value that is not a number or lies outside its range, an unknown name, both --simulate
// and --parport, a converter option without --simulate, both --calibrate and --no-pacing, a
// window's option with --capture, a capture in normal or single mode without --level, a
// single-shot capture of other than one frame, a trigger setting that a capture would not use,
// --every without --measure)
// exits with kUsageExitStatus and one line on standard error naming the option and what it
// accepts. Needs no application object: it runs before the GUI exists. arguments begin with the
// program's name; each is textOfBytes of an argument's bytes, which is the argument itself when
// it is UTF-8. A refusal shows what it echoes of the arguments as printableName does.
CommandLine parseCommandLine(const QStringList& arguments);
// argv's bytes, whatever the locale.
CommandLine parseCommandLine(int argc, char** argv);

// How frames are sampled and what is said about them, as the command line asks.
TimedFrameDriver::Options frameOptions(const CommandLine& commandLine);

} // namespace torvane
