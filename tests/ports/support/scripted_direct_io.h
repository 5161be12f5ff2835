// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace torvane::testing {

// A machine scripted in place of the kernel's direct port I/O. It logs the permission request
// and every access in order, grants the permission unless told the errno to refuse it with, and
// answers the status reads with the bytes given, one per read, round and round. Like the
// processor, it lets through only the accesses within the range granted so far: any other is
// logged as a fault and reaches no register.
class ScriptedDirectIo {
public:
    static constexpr bool kHasPortInstructions = true;

    int refusal = 0;                          // the errno of the refused permission; 0 grants
    std::vector<std::uint8_t> statuses{0x00}; // what the status reads answer, in turn
    // "ioperm 0x378 2 1", "outb 0x80 0x378", "inb 0x379", "fault outb 0x00 0x37a"
    std::vector<std::string> log;

    int ioperm(unsigned long from, unsigned long num, int turnOn)
    {
        log.push_back("ioperm " + hex(from) + " " + std::to_string(num) + " " +
                      std::to_string(turnOn));
        if (refusal != 0) {
            return -refusal;
        }
        if (turnOn != 0) {
            grantedFrom_ = from;
            grantedTo_ = from + num;
        }
        return 0;
    }

    std::uint8_t inb(std::uint16_t port)
    {
        if (!granted(port)) {
            log.push_back("fault inb " + hex(port));
            return 0xff;
        }
        log.push_back("inb " + hex(port));
        return statuses[reads_++ % statuses.size()];
    }

    void outb(std::uint8_t value, std::uint16_t port)
    {
        log.push_back(std::string(granted(port) ? "" : "fault ") + "outb " + byte(value) + " " +
                      hex(port));
    }

private:
    bool granted(std::uint16_t port) const { return port >= grantedFrom_ && port < grantedTo_; }

    static std::string hex(unsigned long value)
    {
        static constexpr char kDigits[] = "0123456789abcdef";
        std::string digits;
        do {
            digits.insert(digits.begin(), kDigits[value % 16]);
            value /= 16;
        } while (value != 0);
        return "0x" + digits;
    }
    // Always two digits, as the data bytes are usually read.
    static std::string byte(std::uint8_t value)
    {
        return value < 16 ? "0x0" + hex(value).substr(2) : hex(value);
    }

    unsigned long grantedFrom_ = 0;
    unsigned long grantedTo_ = 0;
    std::size_t reads_ = 0;
};

// A processor without port I/O instructions: nothing to ask the kernel for, and no access.
struct NoPortInstructions {
    static constexpr bool kHasPortInstructions = false;
};

} // namespace torvane::testing
