// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/parport_port.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <iostream>
#include <linux/ppdev.h>
#include <stdexcept>
#include <sys/ioctl.h>
#include <unistd.h>
#include <utility>

namespace torvane {

ParportPort::ParportPort(std::string device)
    : device_(std::move(device))
{
    openAndClaim();
}

ParportPort::~ParportPort()
{
    if (claimed_) {
        ioctl(fd_, PPRELEASE);
    }
    if (fd_ >= 0) {
        close(fd_);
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
    if (ioctl(fd_, PPRSTATUS, &status) != 0) {
        noteFailure("PPRSTATUS");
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
    if (ioctl(fd_, PPWDATA, &data) != 0) {
        noteFailure("PPWDATA");
        refuse();
    }
}

void ParportPort::openAndClaim()
{
    fd_ = open(device_.c_str(), O_RDWR | O_CLOEXEC);
    if (fd_ < 0) {
        noteFailure("open");
        return;
    }
    // Exclusive: no other driver (lp, a printer daemon) may take the port between our accesses.
    if (ioctl(fd_, PPEXCL) != 0) {
        noteFailure("PPEXCL");
        return;
    }
    if (ioctl(fd_, PPCLAIM) != 0) {
        noteFailure("PPCLAIM");
        return;
    }
    claimed_ = true;
}

void ParportPort::noteFailure(const char* operation)
{
    refusal_ = std::string(operation) + ": " + std::strerror(errno);
}

void ParportPort::refuse()
{
    if (!refusalReported_) {
        refusalReported_ = true;
        std::cerr << "torvane: parallel port " << device_ << " refused: " << refusal_ << '\n';
    }
    throw EPrivilege();
}

} // namespace torvane
