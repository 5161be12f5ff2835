// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>

// Every text of the port backends that the user reads: why a port was refused and what to do
// about it, in French as the rest of the window. The error box shows them beneath its message.
namespace torvane::texts {

// The ppdev device `device`: missing, refused when opened for reading and writing (errno),
// not a ppdev device, not claimed (errno), no longer answering after it was claimed (errno).
// The reasons for a device that is missing or unusable, not merely forbidden or busy, end by
// naming --simulate, for a machine without the converter. Each shows the device's name as
// printableName does.
std::string parportMissing(const std::string& device);
std::string parportOpenRefusal(const std::string& device, int error);
std::string notAParport(const std::string& device);
std::string parportClaimRefusal(const std::string& device, int error);
std::string parportStoppedAnswering(const std::string& device, int error);

// Direct I/O refused with errno `error`; `binary` is the program's path, for setcap, shown as
// printableName does.
std::string directIoRefusal(int error, const std::string& binary);

} // namespace torvane::texts
