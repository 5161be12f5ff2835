// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

namespace torvane {

// Why the program must not run as it was started: installed set-user-ID or set-group-ID (its real
// and effective user or group ids differ). The GUI toolkit would abort on such an install, and
// the port needs no such install: a binary given cap_sys_rawio with setcap, or a run through
// sudo, reaches it with the least power. Nothing when the ids agree.
std::optional<std::string> setIdInstallRefusal();

// The user who started the program as root, found from what sudo, pkexec, doas or the login left.
struct InvokingUser {
    uid_t uid = 0;
    gid_t gid = 0;
    std::string name; // the account's name, empty when the id has no account entry
    std::string
        source; // where it was found: "SUDO_UID", "PKEXEC_UID", "DOAS_USER", "the login uid"
};

// The invoking user; nothing when no source names one; or, in problem, why a source that is set
// cannot be trusted.
struct InvokingUserSearch {
    std::optional<InvokingUser> user;
    std::string problem;
};

// Reads an environment variable, as std::getenv does: null when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// Looks, in this order, at SUDO_UID with SUDO_GID (both numeric ids); PKEXEC_UID (a numeric id
// with an account, whose primary group is taken); DOAS_USER (a user name); and loginUid, the text
// of /proc/self/loginuid, when it holds an id other than 0 and the unset 4294967295.
InvokingUserSearch findInvokingUser(const EnvironmentLookup& environment,
                                    std::string_view loginUid);

// The user that dropPrivileges will make of a process started as root; nothing when the process
// does not run as root, when no invoking user is found, or when the search found a problem
// (dropPrivileges then says which).
std::optional<InvokingUser> userToBecome();

// Gives up every privilege the GUI does not need, once the port is open or its permission held,
// and before the GUI exists. Started as root, the process becomes the invoking user
// (findInvokingUser): that user's supplementary groups, then group, then user id, for real,
// effective and saved ids alike, checked so that root cannot be taken back; HOME, USER, LOGNAME
// and SHELL then come from that user's account entry (removed when there is none), and
// XDG_RUNTIME_DIR is removed unless it names a folder of that user's. With no invoking user
// it stays uid 0 and says so in one line on standard error. Then every capability is cleared
// (effective, permitted, inheritable, ambient) and no later program it starts may gain any
// (no_new_privs). The port permission and an open port device survive: the kernel checks them
// only when they are taken. The result is verified; the message says what failed, nothing when
// all privileges are gone.
std::optional<std::string> dropPrivileges();

} // namespace torvane
