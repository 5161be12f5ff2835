// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/parport_port.h"

#include "core/text/name_bytes.h"
#include "ports/port_texts.h"

#include <cerrno>
#include <cstring>
#include <iostream>
#include <linux/major.h>
#include <linux/ppdev.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <sys/sysmacros.h>
#include <utility>

namespace torvane {

ParportPort::ParportPort(std::string device, ParportCalls& calls)
    : device_(std::move(device))
    , calls_(calls)
{
    openAndClaim();
}

ParportPort::ParportPort(std::string device, std::unique_ptr<ParportCalls> calls)
    : ParportPort(std::move(device), *calls)
{
    ownCalls_ = std::move(calls);
}

ParportPort::~ParportPort()
{
    if (claimed_) {
        calls_.control(fd_, PPRELEASE, nullptr);
    }
    if (fd_ >= 0) {
        calls_.close(fd_);
    }
}

std::uint8_t ParportPort::read(std::uint16_t address)
{
    if (address != kStatusRegister) {
        throw std::logic_error("ppdev reads only the status register");
    }
    if (!claimed_) {
        refuse();
    }
    unsigned char status = 0;
    if (const int result = calls_.control(fd_, PPRSTATUS, &status); result < 0) {
        noteFailure("PPRSTATUS", -result, texts::parportStoppedAnswering(device_, -result));
        refuse();
    }
    return status;
}

void ParportPort::write(std::uint16_t address, std::uint8_t value)
{
    if (address != kDataRegister) {
        throw std::logic_error("ppdev writes only the data register");
    }
    if (!claimed_) {
        refuse();
    }
    unsigned char data = value;
    if (const int result = calls_.control(fd_, PPWDATA, &data); result < 0) {
        noteFailure("PPWDATA", -result, texts::parportStoppedAnswering(device_, -result));
        refuse();
    }
}

void ParportPort::openAndClaim()
{
    // Opening a device node may act on its own (a tape rewinds, a modem line rises), so nothing
    // but a ppdev device is opened for reading and writing. The path is first named with O_PATH,
    // which opens nothing, the file it names is checked through that descriptor, and that very
    // file is then opened: a path swapped between the check and the opening changes nothing.
    const int path = calls_.openPath(device_);
    if (path < 0) {
        noteFailure("open", -path,
                    -path == ENOENT ? texts::parportMissing(device_)
                                    : texts::parportOpenRefusal(device_, -path));
        return;
    }
    struct stat status {};
    if (const int statusResult = calls_.fileStatus(path, status); statusResult < 0) {
        noteFailure("fstat", -statusResult, texts::parportOpenRefusal(device_, -statusResult));
    } else if (!S_ISCHR(status.st_mode) || major(status.st_rdev) != PP_MAJOR) {
        refusal_ = "not a character device of the ppdev driver (major " + std::to_string(PP_MAJOR) +
                   ", /dev/parportN)";
        reason_ = texts::notAParport(device_);
    } else {
        const int result = openAndClaimAs(path, true);
        if (result >= 0) {
            fd_ = result;
            claimed_ = true;
        }
    }
    calls_.close(path);
}

int ParportPort::openAndClaimAs(int pathDescriptor, bool exclusive)
{
    const int fd = calls_.reopenReadWrite(pathDescriptor);
    if (fd < 0) {
        noteFailure("open", -fd, texts::parportOpenRefusal(device_, -fd));
        return fd;
    }
    if (exclusive) {
        if (const int result = calls_.control(fd, PPEXCL, nullptr); result < 0) {
            noteFailure("PPEXCL", -result, texts::parportClaimRefusal(device_, -result));
            calls_.close(fd);
            return result;
        }
    }
    if (const int result = calls_.control(fd, PPCLAIM, nullptr); result < 0) {
        calls_.close(fd);
        // The kernel refuses an exclusive registration beside another driver of the port, the
        // printer driver lp as a rule, and says so at the claim with ENXIO. The exclusive flag
        // stays with the open file, so the shared claim needs a fresh one.
        if (exclusive && result == -ENXIO) {
            const int shared = openAndClaimAs(pathDescriptor, false);
            if (shared >= 0) {
                std::cerr << "torvane: parallel port " << printableName(device_)
                          << " claimed without exclusive access: another driver, usually the "
                             "printer driver lp, is attached to it\n";
            }
            return shared;
        }
        noteFailure("PPCLAIM", -result, texts::parportClaimRefusal(device_, -result));
        return result;
    }
    return fd;
}

void ParportPort::noteFailure(std::string operation, int error, std::string reason)
{
    refusal_ = std::move(operation) + ": " + std::strerror(error);
    reason_ = std::move(reason);
}

void ParportPort::refuse()
{
    if (!refusalReported_) {
        refusalReported_ = true;
        std::cerr << "torvane: parallel port " << printableName(device_) << " refused: " << refusal_
                  << '\n';
    }
    throw EPrivilege(reason_);
}

} // namespace torvane
