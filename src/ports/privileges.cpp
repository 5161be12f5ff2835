// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/privileges.h"

#include "core/text/plain_number.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <grp.h>
#include <iostream>
#include <linux/capability.h>
#include <pwd.h>
#include <string_view>
#include <sys/prctl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <utility>

namespace torvane {

namespace {

constexpr std::string_view kDropFailure = "cannot drop privileges: ";

// The capability sets of the calling thread, in the kernel's 64-bit layout of two words each.
using CapabilityWords = __user_cap_data_struct[_LINUX_CAPABILITY_U32S_3];

__user_cap_header_struct ownCapabilityHeader()
{
    return {_LINUX_CAPABILITY_VERSION_3, 0};
}

std::string failure(std::string_view what)
{
    return std::string(kDropFailure) + std::string(what) + ": " + std::strerror(errno);
}

std::string problem(std::string_view what)
{
    return std::string(kDropFailure) + std::string(what);
}

// A user or group id as decimal digits only, not the (id_t)-1 that means "no change" to the set-id
// calls (nor, for the login uid, "never set").
std::optional<std::uint32_t> numericId(std::string_view digits)
{
    const std::optional<std::uint32_t> id = plainNumber<std::uint32_t>(digits);
    if (id == static_cast<std::uint32_t>(-1)) {
        return std::nullopt;
    }
    return id;
}

std::optional<std::uint32_t> numericVariable(const EnvironmentLookup& environment,
                                             const char* variable)
{
    const char* text = environment(variable);
    return text == nullptr ? std::nullopt : numericId(text);
}

std::optional<Account> accountFrom(const passwd* entry)
{
    if (entry == nullptr) {
        return std::nullopt;
    }
    return Account{entry->pw_uid, entry->pw_gid, entry->pw_name, entry->pw_dir, entry->pw_shell};
}

// The account's groups as getgrouplist gives them, which tells how many there are when the room
// given is too small; the primary group alone when the database cannot be read.
std::vector<gid_t> systemLoginGroups(const Account& account)
{
    std::vector<gid_t> groups(32);
    int count = static_cast<int>(groups.size());
    while (getgrouplist(account.name.c_str(), account.gid, groups.data(), &count) < 0) {
        if (static_cast<std::size_t>(count) <= groups.size()) {
            return {account.gid};
        }
        groups.resize(static_cast<std::size_t>(count));
    }
    groups.resize(static_cast<std::size_t>(count));
    return groups;
}

// The account as the invoking user, running with its primary group.
InvokingUser invokingUserOf(const Account& account, const std::string& source,
                            const AccountLookup& accounts)
{
    return {account, account.gid, accounts.loginGroups(account), source};
}

// The user with that id as its account says, or a problem naming the source.
InvokingUserSearch accountOf(uid_t uid, const std::string& source, const AccountLookup& accounts)
{
    const std::optional<Account> account = accounts.byId(uid);
    if (!account) {
        return {std::nullopt, problem(source + " names user " + std::to_string(uid) +
                                      ", who has no account entry")};
    }
    return {invokingUserOf(*account, source, accounts), {}};
}

// sudo's caller, running with the caller's real group, which must be one of the account's.
InvokingUserSearch sudoCaller(uid_t uid, gid_t gid, const AccountLookup& accounts)
{
    InvokingUserSearch search = accountOf(uid, "SUDO_UID", accounts);
    if (!search.user) {
        return search;
    }
    InvokingUser& user = *search.user;
    if (gid != user.account.gid &&
        std::find(user.groups.begin(), user.groups.end(), gid) == user.groups.end()) {
        const std::string refusal =
            "SUDO_GID names group " + std::to_string(gid) +
            ", which is neither the primary nor a supplementary group of user " +
            std::to_string(uid) + " (" + user.account.name + ")";
        return {std::nullopt, problem(refusal)};
    }
    user.gid = gid;
    return search;
}

std::optional<std::string> becomeUser(const InvokingUser& user)
{
    // The groups a login gives the user, which keep the primary group when sudo's caller had
    // taken another with newgrp or sg, as the caller's shell kept it.
    if (setgroups(user.groups.size(), user.groups.data()) != 0) {
        return failure("setgroups");
    }
    // The group first: once the user id has changed, the group may no longer be.
    if (setresgid(user.gid, user.gid, user.gid) != 0) {
        return failure("setresgid");
    }
    if (setresuid(user.account.uid, user.account.uid, user.account.uid) != 0) {
        return failure("setresuid");
    }
    return std::nullopt;
}

std::optional<std::string> verifyUser(uid_t uid, gid_t gid)
{
    uid_t real = 0;
    uid_t effective = 0;
    uid_t saved = 0;
    gid_t realGroup = 0;
    gid_t effectiveGroup = 0;
    gid_t savedGroup = 0;
    if (getresuid(&real, &effective, &saved) != 0 ||
        getresgid(&realGroup, &effectiveGroup, &savedGroup) != 0) {
        return failure("getresuid");
    }
    if (real != uid || effective != uid || saved != uid || realGroup != gid ||
        effectiveGroup != gid || savedGroup != gid) {
        return problem("the user and group ids did not change");
    }
    if (uid != 0 && setuid(0) == 0) {
        return problem("root could be taken back");
    }
    return std::nullopt;
}

std::optional<std::string> clearCapabilities()
{
    if (prctl(PR_SET_NO_NEW_PRIVS, 1, 0, 0, 0) != 0) {
        return failure("PR_SET_NO_NEW_PRIVS");
    }
    // Kernels before 4.3 know no ambient set, and so hold none.
    if (prctl(PR_CAP_AMBIENT, PR_CAP_AMBIENT_CLEAR_ALL, 0, 0, 0) != 0 && errno != EINVAL) {
        return failure("PR_CAP_AMBIENT_CLEAR_ALL");
    }
    __user_cap_header_struct header = ownCapabilityHeader();
    CapabilityWords none{};
    if (syscall(SYS_capset, &header, none) != 0) {
        return failure("capset");
    }
    return std::nullopt;
}

std::optional<std::string> verifyNoCapability()
{
    __user_cap_header_struct header = ownCapabilityHeader();
    CapabilityWords held{};
    if (syscall(SYS_capget, &header, held) != 0) {
        return failure("capget");
    }
    for (const auto& word : held) {
        if (word.effective != 0 || word.permitted != 0 || word.inheritable != 0) {
            return problem("capabilities are still held");
        }
    }
    return std::nullopt;
}

// The session's variables of the user the process has become, where sudo and its kin leave
// root's: the home folder (the save dialog's start, ~/.Xauthority for the display), the names and
// the shell from the account entry; and the runtime folder removed unless it is the user's own,
// which the toolkit would otherwise refuse or write into.
void takeUsersEnvironment(const Account& account)
{
    // An empty shell field means the system's shell.
    const std::pair<const char*, const char*> variables[] = {
        {"HOME", account.home.c_str()},
        {"USER", account.name.c_str()},
        {"LOGNAME", account.name.c_str()},
        {"SHELL", account.shell.empty() ? "/bin/sh" : account.shell.c_str()},
    };
    for (const auto& [variable, value] : variables) {
        setenv(variable, value, 1);
    }
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime != nullptr) {
        struct stat folder {};
        if (stat(runtime, &folder) != 0 || !S_ISDIR(folder.st_mode) ||
            folder.st_uid != account.uid) {
            unsetenv("XDG_RUNTIME_DIR");
        }
    }
}

// The invoking user of a process that runs as root, from its environment and its login uid.
InvokingUserSearch searchFromRoot()
{
    std::string loginUid;
    std::getline(std::ifstream("/proc/self/loginuid"), loginUid);
    return findInvokingUser(std::getenv, loginUid, systemAccounts());
}

} // namespace

std::optional<std::string> setIdInstallRefusal()
{
    const uid_t real = getuid();
    const uid_t effective = geteuid();
    const gid_t realGroup = getgid();
    const gid_t effectiveGroup = getegid();
    if (real == effective && realGroup == effectiveGroup) {
        return std::nullopt;
    }
    return "refusing to run set-user-ID or set-group-ID (real uid " + std::to_string(real) +
           ", effective uid " + std::to_string(effective) + ", real gid " +
           std::to_string(realGroup) + ", effective gid " + std::to_string(effectiveGroup) +
           "); give the binary cap_sys_rawio with setcap, or run it through sudo";
}

AccountLookup systemAccounts()
{
    return {
        [](uid_t uid) { return accountFrom(getpwuid(uid)); },
        [](const char* name) { return accountFrom(getpwnam(name)); },
        systemLoginGroups,
    };
}

InvokingUserSearch findInvokingUser(const EnvironmentLookup& environment, std::string_view loginUid,
                                    const AccountLookup& accounts)
{
    if (environment("SUDO_UID") != nullptr || environment("SUDO_GID") != nullptr) {
        const std::optional<std::uint32_t> uid = numericVariable(environment, "SUDO_UID");
        const std::optional<std::uint32_t> gid = numericVariable(environment, "SUDO_GID");
        if (!uid || !gid) {
            return {std::nullopt, problem("SUDO_UID and SUDO_GID must both hold a numeric id")};
        }
        return sudoCaller(*uid, *gid, accounts);
    }
    if (environment("PKEXEC_UID") != nullptr) {
        const std::optional<std::uint32_t> uid = numericVariable(environment, "PKEXEC_UID");
        if (!uid) {
            return {std::nullopt, problem("PKEXEC_UID must hold a numeric id")};
        }
        return accountOf(*uid, "PKEXEC_UID", accounts);
    }
    if (const char* name = environment("DOAS_USER"); name != nullptr) {
        const std::optional<Account> account = accounts.byName(name);
        if (!account) {
            return {std::nullopt, problem("DOAS_USER names no user of this system")};
        }
        return {invokingUserOf(*account, "DOAS_USER", accounts), {}};
    }
    // The login uid stays that of the user who logged in across su and other changes of
    // identity; unset it reads 4294967295, and 0 is a root login.
    if (const std::optional<std::uint32_t> uid = numericId(loginUid); uid && *uid != 0) {
        return accountOf(*uid, "the login uid", accounts);
    }
    return {};
}

std::optional<InvokingUser> userToBecome()
{
    if (getuid() != 0) {
        return std::nullopt;
    }
    return searchFromRoot().user;
}

std::optional<std::string> dropPrivileges()
{
    if (getuid() == 0) {
        const InvokingUserSearch search = searchFromRoot();
        if (!search.problem.empty()) {
            return search.problem;
        }
        if (search.user) {
            if (auto error = becomeUser(*search.user)) {
                return error;
            }
            if (auto error = verifyUser(search.user->account.uid, search.user->gid)) {
                return error;
            }
            takeUsersEnvironment(search.user->account);
        }
        if (getuid() == 0) {
            std::cerr << "torvane: running as root without any capability: no invoking user "
                         "other than root (SUDO_UID, PKEXEC_UID, DOAS_USER, login uid), so the "
                         "window runs as root and every file it writes belongs to root\n";
        }
    }
    if (auto error = clearCapabilities()) {
        return error;
    }
    return verifyNoCapability();
}

} // namespace torvane
