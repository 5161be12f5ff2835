// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/port.h"

#include <string>

namespace torvane {

// The outcome of asking the kernel for direct access to the port's registers.
struct IoPermission {
    bool granted = false;
    std::string refusal; // why not, as "ioperm: <system error text>"; empty when granted
    int error = 0; // the errno of the refusal; ENOSYS where the processor or kernel has no port I/O
};

// The port's registers reached with the processor's own in/out instructions. The permission is
// asked for once at start-up, on the thread that will make every access (the kernel grants it
// per thread), and is kept by the port: when it was refused, every access throws EPrivilege and
// the first one also prints the reason as one line on standard error. The refusal's reason in
// French says what the user can do: start the program with sudo or give it cap_sys_rawio, or,
// on a kernel without I/O-port support, go through ppdev.
class DirectIoPort final : public Port {
public:
    // Asks for exactly the data and status registers, never the whole I/O space. On a processor
    // without port I/O instructions the answer is always a refusal.
    static IoPermission requestPermission();

    explicit DirectIoPort(IoPermission permission);

    // The status register only; any other address is a programming error (std::logic_error).
    std::uint8_t read(std::uint16_t address) override;
    // The data register only; any other address is a programming error (std::logic_error).
    void write(std::uint16_t address, std::uint8_t value) override;

private:
    [[noreturn]] void refuse();

    IoPermission permission_;
    bool refusalReported_ = false;
};

} // namespace torvane
