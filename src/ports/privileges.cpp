// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/privileges.h"

#include <cerrno>
#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <grp.h>
#include <linux/capability.h>
#include <pwd.h>
#include <string_view>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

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

// A sudo variable holding a user or group id: decimal digits only, not the (id_t)-1 that means
// "no change" to the set-id calls.
std::optional<std::uint32_t> sudoId(const char* variable)
{
    const char* text = std::getenv(variable);
    if (text == nullptr) {
        return std::nullopt;
    }
    const std::string_view digits(text);
    std::uint32_t id = 0;
    const char* const end = digits.data() + digits.size();
    const auto [stop, error] = std::from_chars(digits.data(), end, id);
    if (digits.empty() || error != std::errc{} || stop != end ||
        id == static_cast<std::uint32_t>(-1)) {
        return std::nullopt;
    }
    return id;
}

// The supplementary groups of the user with that id, as the login would give them; the primary
// group alone when the user has no account entry.
std::vector<gid_t> groupsOf(uid_t uid, gid_t gid)
{
    const passwd* account = getpwuid(uid);
    if (account == nullptr) {
        return {gid};
    }
    std::vector<gid_t> groups(16);
    int count = static_cast<int>(groups.size());
    while (getgrouplist(account->pw_name, gid, groups.data(), &count) < 0) {
        groups.resize(static_cast<std::size_t>(count) + 1);
        count = static_cast<int>(groups.size());
    }
    groups.resize(static_cast<std::size_t>(count));
    return groups;
}

std::optional<std::string> becomeUser(uid_t uid, gid_t gid)
{
    const std::vector<gid_t> groups = groupsOf(uid, gid);
    if (setgroups(groups.size(), groups.data()) != 0) {
        return failure("setgroups");
    }
    if (setresgid(gid, gid, gid) != 0) {
        return failure("setresgid");
    }
    if (setresuid(uid, uid, uid) != 0) {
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

std::optional<std::string> dropPrivileges()
{
    const bool sudoAsked = std::getenv("SUDO_UID") != nullptr || std::getenv("SUDO_GID") != nullptr;
    if (getuid() == 0 && sudoAsked) {
        const std::optional<std::uint32_t> uid = sudoId("SUDO_UID");
        const std::optional<std::uint32_t> gid = sudoId("SUDO_GID");
        if (!uid || !gid) {
            return problem("SUDO_UID and SUDO_GID must both hold a numeric id");
        }
        if (auto error = becomeUser(*uid, *gid)) {
            return error;
        }
        if (auto error = verifyUser(*uid, *gid)) {
            return error;
        }
    }
    if (auto error = clearCapabilities()) {
        return error;
    }
    return verifyNoCapability();
}

} // namespace torvane
