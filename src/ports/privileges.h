// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>
#include <string>

namespace torvane {

// Why the program must not run as it was started: installed set-user-ID or set-group-ID (its real
// and effective user or group ids differ). The GUI toolkit would abort on such an install, and
// the port needs no such install: a binary given cap_sys_rawio with setcap, or a run through
// sudo, reaches it with the least power. Nothing when the ids agree.
std::optional<std::string> setIdInstallRefusal();

// Gives up every privilege the GUI does not need, once the port is open or its permission held,
// and before the GUI exists. Started as root through sudo (SUDO_UID and SUDO_GID set), the process
// becomes the invoking user: that user's supplementary groups, then group, then user id, for
// real, effective and saved ids alike. Then every capability is cleared (effective, permitted,
// inheritable, ambient) and no later program it starts may gain any (no_new_privs). Started as
// root otherwise, it keeps uid 0 without any capability. The port permission and an open port
// device survive: the kernel checks them only when they are taken. The result is verified; the
// message says what failed, nothing when all privileges are gone.
std::optional<std::string> dropPrivileges();

} // namespace torvane
