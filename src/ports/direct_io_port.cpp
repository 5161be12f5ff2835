// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/direct_io_port.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <system_error>
#include <utility>

#if defined(__x86_64__) || defined(__i386__)
#include <sys/io.h>
#define TORVANE_HAS_PORT_IO 1
#else
#define TORVANE_HAS_PORT_IO 0
#endif

namespace torvane {

namespace {

// The data register and the status register right after it.
static_assert(kStatusRegister == kDataRegister + 1);
constexpr unsigned long kRegisterCount = 2;

// What the user can do about a refusal with that errno, in French.
std::string refusalReason(int error)
{
    if (error == ENOSYS) {
        return "Ce système n'offre pas l'accès direct aux ports d'entrée-sortie (noyau sans "
               "ioperm, ou processeur sans instructions de port) : passez par le pilote ppdev, "
               "torvane --parport /dev/parport0.";
    }
    std::error_code noLink;
    std::string binary = std::filesystem::read_symlink("/proc/self/exe", noLink).string();
    if (binary.empty()) {
        binary = "torvane";
    }
    return "L'accès direct au port 0x378 est refusé : lancez le programme avec sudo, ou donnez-lui "
           "la capacité d'accès aux ports (sudo setcap cap_sys_rawio+ep " +
           binary + "), ou passez par le pilote ppdev, torvane --parport /dev/parport0.";
}

} // namespace

IoPermission DirectIoPort::requestPermission()
{
#if TORVANE_HAS_PORT_IO
    if (ioperm(kDataRegister, kRegisterCount, 1) == 0) {
        return {true, {}};
    }
    const int error = errno;
    return {false, std::string("ioperm: ") + std::strerror(error), error};
#else
    return {false, "this processor has no port I/O instructions", ENOSYS};
#endif
}

DirectIoPort::DirectIoPort(IoPermission permission)
    : permission_(std::move(permission))
{}

std::uint8_t DirectIoPort::read(std::uint16_t address)
{
    if (address != kStatusRegister) {
        throw std::logic_error("direct I/O reads only the status register");
    }
#if TORVANE_HAS_PORT_IO
    if (!permission_.granted) {
        refuse();
    }
    return inb(address);
#else
    refuse();
#endif
}

void DirectIoPort::write(std::uint16_t address, std::uint8_t value)
{
    if (address != kDataRegister) {
        throw std::logic_error("direct I/O writes only the data register");
    }
#if TORVANE_HAS_PORT_IO
    if (!permission_.granted) {
        refuse();
    }
    outb(value, address);
#else
    static_cast<void>(value);
    refuse();
#endif
}

void DirectIoPort::refuse()
{
    if (!refusalReported_) {
        refusalReported_ = true;
        std::cerr << "torvane: direct I/O at 0x" << std::hex << kDataRegister << std::dec
                  << " refused: " << permission_.refusal << '\n';
    }
    throw EPrivilege(refusalReason(permission_.error));
}

} // namespace torvane
