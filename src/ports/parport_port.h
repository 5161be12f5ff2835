// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/port.h"

#include <string>

namespace torvane {

// The printer port reached through the kernel's ppdev driver (/dev/parportN), which a member of
// the lp group may use without any privilege. The device is opened and claimed exclusively at
// construction and released at destruction; each data-register write is one data write of the
// driver and each status-register read one status read. When the device cannot be opened or
// claimed, or the driver refuses an access, the access throws EPrivilege, and the first refusal
// prints one line on standard error with the device and the system's error text.
class ParportPort final : public Port {
public:
    explicit ParportPort(std::string device);
    ~ParportPort() override;
    ParportPort(const ParportPort&) = delete;
    ParportPort& operator=(const ParportPort&) = delete;

    // The status register only; any other address is a programming error (std::logic_error).
    std::uint8_t read(std::uint16_t address) override;
    // The data register only; any other address is a programming error (std::logic_error).
    void write(std::uint16_t address, std::uint8_t value) override;

private:
    void openAndClaim();
    void noteFailure(const char* operation); // keeps operation and errno's text as the refusal
    [[noreturn]] void refuse();

    std::string device_;
    int fd_ = -1;
    bool claimed_ = false;
    std::string refusal_;
    bool refusalReported_ = false;
};

} // namespace torvane
