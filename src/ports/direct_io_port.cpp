// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/direct_io_port.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace torvane {

namespace {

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

IoPermission noPortInstructions()
{
    return {false, "this processor has no port I/O instructions", ENOSYS};
}

IoPermission ioPermissionRefused(int error)
{
    return {false, std::string("ioperm: ") + std::strerror(error), error};
}

void refuseDirectIo(const IoPermission& permission, bool& reported)
{
    if (!reported) {
        reported = true;
        std::cerr << "torvane: direct I/O at 0x" << std::hex << kDataRegister << std::dec
                  << " refused: " << permission.refusal << '\n';
    }
    throw EPrivilege(refusalReason(permission.error));
}

template class BasicDirectIoPort<SystemDirectIoCalls>;

} // namespace torvane
