// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/parport_port.h"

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

namespace {

// The reason in French for a device that could not be opened for reading and writing.
std::string openRefusal(const std::string& device, int error)
{
    switch (error) {
    case EACCES:
    case EPERM:
        return "L'accès à " + device +
               " est refusé : ajoutez-vous au groupe lp (sudo adduser $USER lp), puis fermez votre "
               "session et reconnectez-vous.";
    case ENXIO:
    case ENODEV:
        return "Aucun port parallèle ne répond à " + device + " sur cette machine.";
    default:
        return "Le périphérique " + device + " n'a pas pu être ouvert (" + std::strerror(error) +
               ").";
    }
}

std::string claimRefusal(const std::string& device, int error)
{
    if (error == ENXIO) {
        return "Le port " + device +
               " est refusé : un autre programme le tient en exclusivité, ou le port a disparu. "
               "Fermez ce programme, puis relancez TORVANE.";
    }
    return "Le port " + device + " n'a pas pu être réservé (" + std::strerror(error) +
           ") : attendez la fin de l'impression en cours, ou déchargez le pilote d'imprimante "
           "(sudo modprobe -r lp).";
}

// The reason for an access that failed on a port that had been claimed.
std::string stoppedAnswering(const std::string& device, int error)
{
    return "Le port " + device + " a cessé de répondre (" + std::strerror(error) + ").";
}

} // namespace

ParportPort::ParportPort(std::string device, ParportCalls& calls)
    : device_(std::move(device))
    , calls_(calls)
{
    openAndClaim();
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
        noteFailure("PPRSTATUS", -result, stoppedAnswering(device_, -result));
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
        noteFailure("PPWDATA", -result, stoppedAnswering(device_, -result));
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
                    -path == ENOENT
                        ? "Le périphérique " + device_ +
                              " n'existe pas : chargez le pilote ppdev (sudo modprobe ppdev) et "
                              "vérifiez le numéro du port."
                        : openRefusal(device_, -path));
        return;
    }
    struct stat status {};
    if (const int statusResult = calls_.fileStatus(path, status); statusResult < 0) {
        noteFailure("fstat", -statusResult, openRefusal(device_, -statusResult));
    } else if (!S_ISCHR(status.st_mode) || major(status.st_rdev) != PP_MAJOR) {
        refusal_ = "not a character device of the ppdev driver (major " + std::to_string(PP_MAJOR) +
                   ", /dev/parportN)";
        reason_ = device_ + " n'est pas un port parallèle du pilote ppdev : donnez un périphérique "
                            "/dev/parportN, par exemple /dev/parport0.";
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
        noteFailure("open", -fd, openRefusal(device_, -fd));
        return fd;
    }
    if (exclusive) {
        if (const int result = calls_.control(fd, PPEXCL, nullptr); result < 0) {
            noteFailure("PPEXCL", -result, claimRefusal(device_, -result));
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
                std::cerr << "torvane: parallel port " << device_
                          << " claimed without exclusive access: another driver, usually the "
                             "printer driver lp, is attached to it\n";
            }
            return shared;
        }
        noteFailure("PPCLAIM", -result, claimRefusal(device_, -result));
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
        std::cerr << "torvane: parallel port " << device_ << " refused: " << refusal_ << '\n';
    }
    throw EPrivilege(reason_);
}

} // namespace torvane
