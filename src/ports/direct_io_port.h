// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/acquisition/port.h"
#include "ports/direct_io_calls.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace torvane {

// The outcome of asking the kernel for direct access to the port's registers.
struct IoPermission {
    bool granted = false;
    std::string refusal; // why not, as "ioperm: <system error text>"; empty when granted
    int error = 0; // the errno of the refusal; ENOSYS where the processor or kernel has no port I/O
};

// The permission covers the data register and the status register right after it, nothing else.
static_assert(kStatusRegister == kDataRegister + 1);
inline constexpr unsigned long kDirectIoRegisterCount = 2;

// The refusal of a processor that has no port I/O instructions at all.
IoPermission noPortInstructions();
// The refusal of a permission request that the kernel answered with that errno.
IoPermission ioPermissionRefused(int error);
// Throws EPrivilege with the refusal's reason in French; the first time for a port (reported
// false, then set) it also prints the system's reason as one line on standard error.
[[noreturn]] void refuseDirectIo(const IoPermission& permission, bool& reported);

// The port's registers reached with the processor's own in/out instructions, made through Calls
// (SystemDirectIoCalls for the real port). The permission is asked for once at start-up, on the
// thread that will make every access (the kernel grants it per thread), and is kept by the port:
// when it was refused, every access throws EPrivilege and the first one also prints the reason
// as one line on standard error. The refusal's reason in French says what the user can do: start
// the program with sudo or give it cap_sys_rawio, or, on a kernel without I/O-port support, go
// through ppdev.
template <typename Calls>
class BasicDirectIoPort final : public Port {
public:
    // Asks for exactly the data and status registers, never the whole I/O space. On a processor
    // without port I/O instructions the answer is always a refusal.
    static IoPermission requestPermission(Calls& calls = Calls::system())
    {
        if constexpr (Calls::kHasPortInstructions) {
            const int result = calls.ioperm(kDataRegister, kDirectIoRegisterCount, 1);
            return result == 0 ? IoPermission{true, {}} : ioPermissionRefused(-result);
        } else {
            return noPortInstructions();
        }
    }

    explicit BasicDirectIoPort(IoPermission permission, Calls& calls = Calls::system())
        : calls_(calls)
        , permission_(std::move(permission))
    {}

    // The status register only; any other address is a programming error (std::logic_error).
    std::uint8_t read(std::uint16_t address) override
    {
        if (address != kStatusRegister) {
            throw std::logic_error("direct I/O reads only the status register");
        }
        if constexpr (Calls::kHasPortInstructions) {
            if (permission_.granted) {
                return calls_.inb(address);
            }
        }
        refuseDirectIo(permission_, refusalReported_);
    }

    // The data register only; any other address is a programming error (std::logic_error).
    void write(std::uint16_t address, std::uint8_t value) override
    {
        if (address != kDataRegister) {
            throw std::logic_error("direct I/O writes only the data register");
        }
        if constexpr (Calls::kHasPortInstructions) {
            if (permission_.granted) {
                calls_.outb(value, address);
                return;
            }
        }
        refuseDirectIo(permission_, refusalReported_);
    }

private:
    Calls& calls_;
    IoPermission permission_;
    bool refusalReported_ = false;
};

using DirectIoPort = BasicDirectIoPort<SystemDirectIoCalls>;
// Built once, beside the refusal's texts.
extern template class BasicDirectIoPort<SystemDirectIoCalls>;

} // namespace torvane
