// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/direct_io_port.h"

#include "ports/port_texts.h"

#include <cstring>
#include <filesystem>
#include <iostream>
#include <system_error>

namespace torvane {

namespace {

// The program's own path, for the setcap command the refusal suggests.
std::string binaryPath()
{
    std::error_code noLink;
    const std::string binary = std::filesystem::read_symlink("/proc/self/exe", noLink).string();
    return binary.empty() ? "torvane" : binary;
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
    throw EPrivilege(texts::directIoRefusal(permission.error, binaryPath()));
}

template class BasicDirectIoPort<SystemDirectIoCalls>;

} // namespace torvane
