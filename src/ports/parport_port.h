// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/acquisition/port.h"
#include "ports/parport_calls.h"

#include <memory>
#include <string>

namespace torvane {

// The printer port reached through the kernel's ppdev driver (/dev/parportN), which a member of
// the lp group may use without any privilege. At construction the device is checked to be a
// character device of the ppdev driver before anything opens it for reading and writing, then
// opened and claimed: exclusively where the kernel grants it, and shared otherwise (the printer
// driver lp, attached to every port on a desktop with printing, makes the kernel refuse an
// exclusive claim; the claim held for the whole run still keeps lp off the port). Nothing of a
// device that fails stays open. Each data-register write is one data write of the driver and
// each status-register read one status read; the port is released and closed at destruction.
// When the device cannot be opened or claimed, or the driver refuses an access, the access
// throws EPrivilege with the reason in French, and the first refusal prints one line on standard
// error with the device and the system's error text.
class ParportPort final : public Port {
public:
    explicit ParportPort(std::string device, ParportCalls& calls = ParportCalls::system());
    // The port reached through calls it keeps for its lifetime.
    ParportPort(std::string device, std::unique_ptr<ParportCalls> calls);
    ~ParportPort() override;
    ParportPort(const ParportPort&) = delete;
    ParportPort& operator=(const ParportPort&) = delete;

    // The status register only; any other address is a programming error (std::logic_error).
    std::uint8_t read(std::uint16_t address) override;
    // The data register only; any other address is a programming error (std::logic_error).
    void write(std::uint16_t address, std::uint8_t value) override;

private:
    void openAndClaim();
    // Opens the checked file that pathDescriptor names and claims the port; -error on failure.
    int openAndClaimAs(int pathDescriptor, bool exclusive);
    // Keeps what failed, for standard error, and the French reason with what to do.
    void noteFailure(std::string operation, int error, std::string reason);
    [[noreturn]] void refuse();

    std::string device_;
    ParportCalls& calls_;
    std::unique_ptr<ParportCalls> ownCalls_; // what calls_ names, when the port keeps it
    int fd_ = -1;
    bool claimed_ = false;
    std::string refusal_;
    std::string reason_;
    bool refusalReported_ = false;
};

} // namespace torvane
