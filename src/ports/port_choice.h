// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/acquisition/port.h"
#include "ports/path_lookup.h"
#include "ports/signal_generator.h"
#include "ports/simulated_converter.h"

#include <chrono>
#include <memory>
#include <optional>
#include <string>

namespace torvane {

enum class PortBackend {
    Direct,   // the processor's in/out instructions at 0x378, with the kernel's permission
    Parport,  // the kernel's ppdev driver on device
    Simulate, // the built-in simulated converter
};

// Which port the program samples, as the command line chose it.
struct PortChoice {
    PortBackend backend = PortBackend::Direct;
    std::string device;                                       // Parport: the ppdev device
    SignalSettings signal;                                    // Simulate: the converter's input
    std::chrono::nanoseconds accessTime = kDefaultAccessTime; // Simulate: time of one access
};

// Opens the chosen port. Call it once at start-up, on the thread that will run the GUI and make
// every access, and before dropping privileges: direct I/O asks for its permission here, ppdev
// opens and claims its device here. A refusal does not fail here: the port throws EPrivilege at
// its first access.
// With lookingUpAs, the ppdev device's path is looked up with that user's file-system identity
// (ParportCalls::systemLookingUpAs).
std::unique_ptr<Port> openPort(const PortChoice& choice,
                               const std::optional<PathLookupIdentity>& lookingUpAs = {});

} // namespace torvane
