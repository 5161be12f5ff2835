// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace torvane {

// Why the program must not run as it was started: installed set-user-ID or set-group-ID (its real
// and effective user or group ids differ). The GUI toolkit would abort on such an install, and
// the port needs no such install: a binary given cap_sys_rawio with setcap, or a run through
// sudo, reaches it with the least power. Nothing when the ids agree.
std::optional<std::string> setIdInstallRefusal();

// What the account database holds of one user.
struct Account {
    uid_t uid = 0;
    gid_t gid = 0; // the primary group
    std::string name;
    std::string home;
    std::string shell; // as the entry has it: empty means the system's shell
};

// The account database, as getpwuid, getpwnam and getgrouplist read it.
struct AccountLookup {
    std::function<std::optional<Account>(uid_t)> byId;
    std::function<std::optional<Account>(const char*)> byName;
    // The groups a login gives the account: its primary group and every group that lists it.
    std::function<std::vector<gid_t>(const Account&)> loginGroups;
};

// The system's account database.
AccountLookup systemAccounts();

// The user who started the program as root, found from what sudo, pkexec, doas or the login left.
struct InvokingUser {
    Account account;
    gid_t gid = 0; // the group to run with: through sudo the caller's, else the primary group
    std::vector<gid_t> groups; // the supplementary groups to run with, the account's login groups
    // Where it was found: "SUDO_UID", "PKEXEC_UID", "DOAS_USER", "the login uid".
    std::string source;
};

// The invoking user; nothing when no source names one; or, in problem, why a source that is set
// cannot be trusted.
struct InvokingUserSearch {
    std::optional<InvokingUser> user;
    std::string problem;
};

// Reads an environment variable, as std::getenv does: null when it is not set.
using EnvironmentLookup = std::function<const char*(const char*)>;

// Looks, in this order, at SUDO_UID with SUDO_GID (both numeric ids: sudo's caller and the
// caller's real group, which newgrp or sg may have made one of the account's other groups);
// PKEXEC_UID (a numeric id); DOAS_USER (a user name); and loginUid, the text of
// /proc/self/loginuid, when it holds an id other than 0 and the unset 4294967295. The source
// found must name a user with an account entry, and SUDO_GID one of that account's login groups;
// the other sources take the primary group.
InvokingUserSearch findInvokingUser(const EnvironmentLookup& environment, std::string_view loginUid,
                                    const AccountLookup& accounts);

// The user that dropPrivileges will make of a process started as root; nothing when the process
// does not run as root, when no invoking user is found, or when the search found a problem
// (dropPrivileges then says which).
std::optional<InvokingUser> userToBecome();

// Gives up every privilege the GUI does not need, once the port is open or its permission held,
// and before the GUI exists. Started as root, the process becomes the invoking user
// (findInvokingUser): that user's supplementary groups, then group, then user id, for real,
// effective and saved ids alike, checked so that root cannot be taken back; HOME, USER, LOGNAME
// and SHELL then come from that user's account entry, and
// XDG_RUNTIME_DIR is removed unless it names a folder of that user's. With no invoking user
// it stays uid 0 and says so in one line on standard error. Then every capability is cleared
// (effective, permitted, inheritable, ambient) and no later program it starts may gain any
// (no_new_privs). The port permission and an open port device survive: the kernel checks them
// only when they are taken. The result is verified; the message says what failed, nothing when
// all privileges are gone.
std::optional<std::string> dropPrivileges();

} // namespace torvane
