// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/text/core_texts.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <utility>

namespace torvane {

class Clock;

// The two registers of the printer port that the converter is wired to.
inline constexpr std::uint16_t kDataRegister = 0x378;   // written only: bit 7 start, bit 0 clock
inline constexpr std::uint16_t kStatusRegister = 0x379; // read only: bit 7 the serial data
inline constexpr std::uint8_t kStartLine = 0x80;
inline constexpr std::uint8_t kClockLine = 0x01;
inline constexpr std::uint8_t kSerialDataBit = 0x80;

// The system refused direct access to the port's registers. The message is always the same; the
// reason, when the backend knows it, says in French why and what the user can do about it.
class EPrivilege : public std::runtime_error {
public:
    explicit EPrivilege(std::string reason = {})
        : std::runtime_error(texts::kInstructionPrivilegiee)
        , reason_(std::move(reason))
    {}

    const std::string& reason() const noexcept { return reason_; }

private:
    std::string reason_;
};

// One byte-wide access to an I/O port address per call: nothing added, combined, skipped or
// reordered. A backend that may not reach the port throws EPrivilege at the access.
class Port {
public:
    virtual ~Port() = default;
    virtual std::uint8_t read(std::uint16_t address) = 0;
    virtual void write(std::uint16_t address, std::uint8_t value) = 0;
    // The time line the port's accesses run on, where it keeps one of its own (the simulated
    // converter): frames are then timed and paced on it. Null for a port in real time.
    virtual Clock* timeLine() { return nullptr; }

protected:
    Port() = default;
    Port(const Port&) = default;
    Port& operator=(const Port&) = default;
};

// The program's two port primitives, on the backend chosen at start-up.
inline std::uint8_t lirePort(Port& port, std::uint16_t address)
{
    return port.read(address);
}
inline void ecrirePort(Port& port, std::uint16_t address, std::uint8_t value)
{
    port.write(address, value);
}

} // namespace torvane
