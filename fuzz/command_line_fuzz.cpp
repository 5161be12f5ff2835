// SPDX-License-Identifier: GPL-3.0-or-later
// Any command line, its arguments separated by NUL bytes: the parser gives a port to open or an
// exit, never a crash; a refusal is status 2 with exactly one line on standard error, and what
// it accepts lies within the documented ranges; a file or device name is the very bytes of an
// argument, and a refusal echoes none of their controls.
#include "program/command_line.h"

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace {

void require(bool holds)
{
    if (!holds) {
        __builtin_trap();
    }
}

void checkExit(const torvane::ExitRequest& exit)
{
    if (exit.status == 0) {
        // --help or --version.
        require(!exit.toStderr && !exit.text.empty() && exit.text.back() == '\n');
        return;
    }
    require(exit.status == torvane::kUsageExitStatus && exit.toStderr);
    require(exit.text.starts_with("torvane: "));
    require(exit.text.find('\n') == exit.text.size() - 1);
    require(std::none_of(exit.text.begin(), exit.text.end() - 1, [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    }));
}

// The name is an argument, or what follows the '=' of one, byte for byte.
void checkName(const std::string& name, const std::vector<std::string>& arguments)
{
    require(
        std::any_of(arguments.begin() + 1, arguments.end(), [&name](const std::string& argument) {
            return argument == name || argument.ends_with("=" + name);
        }));
}

void checkPort(const torvane::PortChoice& port)
{
    switch (port.backend) {
    case torvane::PortBackend::Direct:
        return;
    case torvane::PortBackend::Parport:
        require(!port.device.empty());
        return;
    case torvane::PortBackend::Simulate: {
        const torvane::SignalSettings& signal = port.signal;
        require(signal.frequencyHz > 0.0 && signal.frequencyHz <= 1e6);
        require(signal.amplitudeV >= 0.0 && signal.amplitudeV <= torvane::kFullScaleV);
        require(signal.offsetV >= 0.0 && signal.offsetV <= torvane::kFullScaleV);
        require(port.accessTime >= std::chrono::nanoseconds{0} &&
                port.accessTime <= std::chrono::microseconds{50});
        return;
    }
    }
    require(false);
}

// A capture names a file and takes 0 (until a stop signal) to kMaxCaptureFrames frames, a sigrok
// session exactly one frame of samples; without a capture, --frames and --measure are refused.
void checkCapture(const torvane::CommandLine& line)
{
    if (!line.capture) {
        require(line.frames == 1 && !line.measure);
        return;
    }
    require(!line.capture->empty());
    require(line.frames >= 0 && line.frames <= torvane::kMaxCaptureFrames);
    if (torvane::namesSigrokSession(*line.capture)) {
        require(line.frames == 1 && !line.measure);
    }
}

// The trigger's settings lie within their bounds; a capture in normal or single mode has a level,
// in single mode exactly one frame, and in auto mode takes none of the trigger's settings; a
// capture never rolls.
void checkTrigger(const torvane::CommandLine& line)
{
    const torvane::Synchro& synchro = line.synchro;
    require(synchro.hysteresis >= 0 && synchro.hysteresis <= torvane::kHysteresisMax);
    require(synchro.position >= 0 && synchro.position <= torvane::kPositionMax);
    require(!line.level || (*line.level >= 0 && *line.level <= torvane::kHighestValue));
    if (!line.capture) {
        return;
    }
    require(!line.triggerWindow);
    require(line.triggerMode != torvane::ModeSynchro::Defilement);
    if (line.triggerMode == torvane::ModeSynchro::Auto) {
        const torvane::Synchro defaults;
        require(!line.level && synchro.front == defaults.front && synchro.regle == defaults.regle &&
                synchro.hysteresis == 0 && synchro.position == 0);
        return;
    }
    require(line.level.has_value());
    require(line.triggerMode != torvane::ModeSynchro::Monocoup || line.frames == 1);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::vector<std::string> arguments{"torvane"};
    arguments.emplace_back();
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == 0) {
            arguments.emplace_back();
        } else {
            arguments.back() += static_cast<char>(data[i]);
        }
    }
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    argv.push_back(nullptr);

    const torvane::CommandLine line =
        torvane::parseCommandLine(static_cast<int>(arguments.size()), argv.data());
    if (line.exit) {
        checkExit(*line.exit);
    } else {
        checkPort(line.port);
        checkCapture(line);
        checkTrigger(line);
        for (const auto& name : {line.capture, line.reference}) {
            if (name) {
                checkName(*name, arguments);
            }
        }
        if (line.port.backend == torvane::PortBackend::Parport) {
            checkName(line.port.device, arguments);
        }
    }
    return 0;
}
