// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

#if defined(__x86_64__) || defined(__i386__)
#include <cerrno>
#include <sys/io.h>
#endif

namespace torvane {

// The kernel calls through which the direct I/O port reaches the registers: the permission for a
// range of I/O addresses, then one processor in or out instruction per access. The port takes
// them as a template parameter rather than through virtual calls, so that tests can script the
// machine while every access of the real port stays the one inlined instruction, with nothing
// around it. A replacement offers the same members with the same meaning.
struct SystemDirectIoCalls {
#if defined(__x86_64__) || defined(__i386__)
    // Whether the processor has port I/O instructions; without them the port asks for nothing
    // and refuses every access, and the members below need not exist.
    static constexpr bool kHasPortInstructions = true;

    // ioperm(from, num, turnOn): 0 when the kernel grants it, minus errno when it refuses.
    int ioperm(unsigned long from, unsigned long num, int turnOn)
    {
        return ::ioperm(from, num, turnOn) == 0 ? 0 : -errno;
    }
    // clang-format 14 and 15 lay these out differently inside the #if: each as it stands.
    // clang-format off
    std::uint8_t inb(std::uint16_t port) { return ::inb(port); }
    void outb(std::uint8_t value, std::uint16_t port) { ::outb(value, port); }
    // clang-format on
#else
    static constexpr bool kHasPortInstructions = false;
#endif

    // The real calls.
    static SystemDirectIoCalls& system()
    {
        static SystemDirectIoCalls calls;
        return calls;
    }
};

} // namespace torvane
