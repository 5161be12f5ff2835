// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/port_choice.h"

#include "ports/direct_io_port.h"
#include "ports/monotonic_clock.h"
#include "ports/parport_port.h"

namespace torvane {

std::unique_ptr<Port> openPort(const PortChoice& choice,
                               const std::optional<PathLookupIdentity>& lookingUpAs)
{
    switch (choice.backend) {
    case PortBackend::Parport:
        if (lookingUpAs) {
            return std::make_unique<ParportPort>(choice.device,
                                                 ParportCalls::systemLookingUpAs(*lookingUpAs));
        }
        return std::make_unique<ParportPort>(choice.device);
    case PortBackend::Simulate:
        return std::make_unique<SimulatedConverter>(choice.signal, choice.accessTime,
                                                    std::make_unique<MonotonicClock>());
    case PortBackend::Direct:
        break;
    }
    return std::make_unique<DirectIoPort>(DirectIoPort::requestPermission());
}

} // namespace torvane
