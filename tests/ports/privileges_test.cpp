// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/privileges.h"
#include "ports/support/child_process.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <grp.h>
#include <iostream>
#include <linux/capability.h>
#include <map>
#include <optional>
#include <pwd.h>
#include <string>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::kSkipMark;
using testing::runInChild;

constexpr uid_t kUserId = 12345; // no account: the groups are the primary group alone
constexpr gid_t kGroupId = 23456;

// The line of /proc/self/status that starts with field, or empty.
std::string statusLine(const std::string& field)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(field + ":")) {
            return line;
        }
    }
    return {};
}

// Empty when the process holds no capability in any set and may gain none; else what is held.
std::string capabilitiesLeft()
{
    std::string left;
    for (const char* set : {"CapInh", "CapPrm", "CapEff", "CapAmb"}) {
        const std::string line = statusLine(set);
        if (line != std::string(set) + ":\t0000000000000000") {
            left.append("[").append(line).append("] ");
        }
    }
    if (const std::string noNewPrivileges = statusLine("NoNewPrivs");
        noNewPrivileges != "NoNewPrivs:\t1") {
        left.append("[").append(noNewPrivileges).append("]");
    }
    return left;
}

// Empty when every user id and group id of the process is the one given.
std::string idsOtherThan(uid_t uid, gid_t gid)
{
    uid_t real = 0;
    uid_t effective = 0;
    uid_t saved = 0;
    gid_t realGroup = 0;
    gid_t effectiveGroup = 0;
    gid_t savedGroup = 0;
    getresuid(&real, &effective, &saved);
    getresgid(&realGroup, &effectiveGroup, &savedGroup);
    if (real == uid && effective == uid && saved == uid && realGroup == gid &&
        effectiveGroup == gid && savedGroup == gid) {
        return {};
    }
    return statusLine("Uid") + " " + statusLine("Gid");
}

void setSudoIds(const char* uid, const char* gid)
{
    for (const auto& [name, value] : {std::pair{"SUDO_UID", uid}, std::pair{"SUDO_GID", gid}}) {
        if (value == nullptr) {
            unsetenv(name);
        } else {
            setenv(name, value, 1);
        }
    }
}

// The variables through which sudo, pkexec and doas name the user who started them.
constexpr const char* kInvokerVariables[] = {"SUDO_UID", "SUDO_GID", "SUDO_USER", "PKEXEC_UID",
                                             "DOAS_USER"};

constexpr char kLoginUidUnset[] = "4294967295";

// In a child: sets the login uid, or says why it cannot (writing it needs CAP_AUDIT_CONTROL, and
// the kernel may hold it immutable once set).
std::string setLoginUid(const char* uid)
{
    std::ofstream file("/proc/self/loginuid");
    file << uid;
    file.close();
    std::string now;
    std::getline(std::ifstream("/proc/self/loginuid"), now);
    if (!file || now != uid) {
        return std::string(kSkipMark) + "the login uid cannot be set to " + uid + " here (it is " +
               now + ")";
    }
    return {};
}

// In a child: no variable names an invoking user, and the login uid is the one given.
std::string startedBy(const std::map<std::string, std::string>& variables, const char* loginUid)
{
    for (const char* variable : kInvokerVariables) {
        unsetenv(variable);
    }
    for (const auto& [name, value] : variables) {
        setenv(name.c_str(), value.c_str(), 1);
    }
    return setLoginUid(loginUid);
}

// The supplementary groups a login gives the user with that name and primary group.
std::vector<gid_t> loginGroups(const char* name, gid_t gid)
{
    std::vector<gid_t> groups(256);
    int count = static_cast<int>(groups.size());
    getgrouplist(name, gid, groups.data(), &count);
    groups.resize(static_cast<std::size_t>(std::max(count, 0)));
    std::sort(groups.begin(), groups.end());
    return groups;
}

std::vector<gid_t> currentGroups()
{
    std::vector<gid_t> groups(static_cast<std::size_t>(getgroups(0, nullptr)));
    groups.resize(
        static_cast<std::size_t>(getgroups(static_cast<int>(groups.size()), groups.data())));
    std::sort(groups.begin(), groups.end());
    return groups;
}

struct Invocation {
    const char* name;
    std::map<std::string, std::string> variables;
    const char* loginUid; // the text of /proc/self/loginuid
    std::optional<InvokingUser> user;
    std::string problem;
};

const passwd& nobody()
{
    static const passwd entry = *getpwnam("nobody");
    return entry;
}

TEST(InvokingUser, IsFoundInTheOrderOfItsSources)
{
    ASSERT_NE(getpwnam("nobody"), nullptr) << "every Debian system has the user nobody";
    ASSERT_EQ(getpwuid(kUserId), nullptr) << "user " << kUserId << " exists here";
    const uid_t nobodyUid = nobody().pw_uid;
    const gid_t nobodyGid = nobody().pw_gid;
    const std::string noAccountId = std::to_string(kUserId);
    const std::string noAccountGroupId = std::to_string(kGroupId);
    const std::string nobodyId = std::to_string(nobodyUid);
    const InvokingUser bySudo{kUserId, kGroupId, "", "SUDO_UID"};
    const InvokingUser byPkexec{nobodyUid, nobodyGid, "nobody", "PKEXEC_UID"};
    const InvokingUser byDoas{nobodyUid, nobodyGid, "nobody", "DOAS_USER"};
    const InvokingUser byLogin{nobodyUid, nobodyGid, "nobody", "the login uid"};
    const std::string noAccount = "cannot drop privileges: PKEXEC_UID names user 12345, who has "
                                  "no account entry";
    const Invocation cases[] = {
        {"Sudo",
         {{"SUDO_UID", noAccountId}, {"SUDO_GID", noAccountGroupId}},
         kLoginUidUnset,
         bySudo,
         ""},
        {"SudoBeforeTheOthers",
         {{"SUDO_UID", noAccountId},
          {"SUDO_GID", noAccountGroupId},
          {"PKEXEC_UID", "0"},
          {"DOAS_USER", "root"}},
         "1",
         bySudo,
         ""},
        {"SudoHalfSet",
         {{"SUDO_UID", noAccountId}, {"PKEXEC_UID", nobodyId}},
         kLoginUidUnset,
         std::nullopt,
         "cannot drop privileges: SUDO_UID and SUDO_GID must both hold a numeric id"},
        {"Pkexec", {{"PKEXEC_UID", nobodyId}}, kLoginUidUnset, byPkexec, ""},
        {"PkexecBeforeDoasAndTheLogin",
         {{"PKEXEC_UID", nobodyId}, {"DOAS_USER", "root"}},
         "1",
         byPkexec,
         ""},
        {"PkexecWithoutAnAccount",
         {{"PKEXEC_UID", noAccountId}},
         kLoginUidUnset,
         std::nullopt,
         noAccount},
        {"PkexecNotANumber",
         {{"PKEXEC_UID", "nobody"}},
         kLoginUidUnset,
         std::nullopt,
         "cannot drop privileges: PKEXEC_UID must hold a numeric id"},
        {"Doas", {{"DOAS_USER", "nobody"}}, kLoginUidUnset, byDoas, ""},
        {"DoasBeforeTheLogin", {{"DOAS_USER", "nobody"}}, "1", byDoas, ""},
        {"DoasUnknownUser",
         {{"DOAS_USER", "torvane-no-such-user"}},
         kLoginUidUnset,
         std::nullopt,
         "cannot drop privileges: DOAS_USER names no user of this system"},
        {"LoginUid", {}, nobodyId.c_str(), byLogin, ""},
        {"RootLogin", {}, "0", std::nullopt, ""},
        {"LoginUidUnset", {}, kLoginUidUnset, std::nullopt, ""},
        {"LoginUidUnreadable", {}, "", std::nullopt, ""},
        {"LoginUidNotANumber", {}, "65534x", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        const auto environment = [&c](const char* variable) -> const char* {
            const auto found = c.variables.find(variable);
            return found == c.variables.end() ? nullptr : found->second.c_str();
        };
        const InvokingUserSearch search = findInvokingUser(environment, c.loginUid);
        EXPECT_EQ(search.problem, c.problem) << c.name;
        ASSERT_EQ(search.user.has_value(), c.user.has_value()) << c.name;
        if (c.user) {
            EXPECT_EQ(search.user->uid, c.user->uid) << c.name;
            EXPECT_EQ(search.user->gid, c.user->gid) << c.name;
            EXPECT_EQ(search.user->name, c.user->name) << c.name;
            EXPECT_EQ(search.user->source, c.user->source) << c.name;
        }
    }
}

class PrivilegesAsRoot : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (geteuid() != 0) {
            GTEST_SKIP() << "changing identity needs root";
        }
    }
};

TEST_F(PrivilegesAsRoot, ThroughSudoTheProcessBecomesTheInvokingUserWithoutAnyCapability)
{
    ASSERT_EQ(getpwuid(kUserId), nullptr) << "user " << kUserId << " exists here";
    const std::string report = runInChild([] {
        setSudoIds(std::to_string(kUserId).c_str(), std::to_string(kGroupId).c_str());
        if (const auto failure = dropPrivileges()) {
            return *failure;
        }
        std::string wrong = idsOtherThan(kUserId, kGroupId) + capabilitiesLeft();
        std::vector<gid_t> groups(static_cast<std::size_t>(getgroups(0, nullptr)));
        const int groupCount = getgroups(static_cast<int>(groups.size()), groups.data());
        if (groupCount != 1 || groups != std::vector<gid_t>{kGroupId}) {
            wrong.append(" [").append(statusLine("Groups")).append("]");
        }
        if (setuid(0) == 0) {
            wrong += " [root taken back]";
        }
        return wrong;
    });
    EXPECT_EQ(report, "");
}

TEST_F(PrivilegesAsRoot, WithoutAnInvokingUserRootKeepsUid0ButNoCapability)
{
    for (const char* loginUid : {kLoginUidUnset, "0"}) {
        const std::string report = runInChild([loginUid] {
            if (std::string skip = startedBy({}, loginUid); !skip.empty()) {
                return skip;
            }
            if (const auto failure = dropPrivileges()) {
                return *failure;
            }
            return idsOtherThan(0, 0) + capabilitiesLeft();
        });
        if (report.starts_with(kSkipMark)) {
            GTEST_SKIP() << report.substr(kSkipMark.size());
        }
        EXPECT_EQ(report, "") << "login uid " << loginUid;
    }
}

// pkexec, doas and a root shell reached with su from a user's login: the process becomes that
// user, with the user's own groups, holds no capability, and cannot become root again.
TEST_F(PrivilegesAsRoot, EveryOtherSourceMakesTheProcessTheInvokingUserForGood)
{
    const std::string nobodyUid = std::to_string(nobody().pw_uid);
    struct Invoker {
        std::map<std::string, std::string> variables;
        std::string loginUid;
    };
    const Invoker invokers[] = {
        {{{"PKEXEC_UID", nobodyUid}}, kLoginUidUnset},
        {{{"DOAS_USER", "nobody"}}, kLoginUidUnset},
        {{}, nobodyUid},
    };
    for (const Invoker& invoker : invokers) {
        const std::string report = runInChild([&] {
            if (std::string skip = startedBy(invoker.variables, invoker.loginUid.c_str());
                !skip.empty()) {
                return skip;
            }
            if (const auto failure = dropPrivileges()) {
                return *failure;
            }
            std::string wrong = idsOtherThan(nobody().pw_uid, nobody().pw_gid) + capabilitiesLeft();
            if (currentGroups() != loginGroups("nobody", nobody().pw_gid)) {
                wrong.append(" [").append(statusLine("Groups")).append("]");
            }
            if (setuid(0) == 0 || setgid(0) == 0) {
                wrong += " [root taken back]";
            }
            return wrong;
        });
        const std::string source = invoker.variables.empty() ? "login uid " + invoker.loginUid
                                                             : invoker.variables.begin()->first;
        if (report.starts_with(kSkipMark)) {
            std::cout << "[  SKIPPED ] " << source << ": " << report.substr(kSkipMark.size())
                      << '\n';
            continue;
        }
        EXPECT_EQ(report, "") << source;
    }
}

// What the variable holds, "(unset)" when it is not set.
std::string variable(const char* name)
{
    const char* value = std::getenv(name);
    return value != nullptr ? value : "(unset)";
}

// sudo keeps root's HOME, USER, LOGNAME and SHELL, and may pass root's runtime folder on: after
// the drop they are the user's, from the account entry, or gone when the user has none; the
// runtime folder stays only when it is the user's.
TEST_F(PrivilegesAsRoot, AfterTheDropTheSessionVariablesAreTheUsers)
{
    ASSERT_EQ(getpwuid(kUserId), nullptr) << "user " << kUserId << " exists here";
    const passwd account = nobody();
    const std::string home = account.pw_dir;
    const std::string shell = *account.pw_shell != '\0' ? account.pw_shell : "/bin/sh";
    char rootsFolder[] = "/tmp/torvane-runtime-XXXXXX";
    char usersFolder[] = "/tmp/torvane-runtime-XXXXXX";
    ASSERT_NE(mkdtemp(rootsFolder), nullptr);
    ASSERT_NE(mkdtemp(usersFolder), nullptr);
    ASSERT_EQ(chown(usersFolder, account.pw_uid, account.pw_gid), 0);
    struct Start {
        uid_t uid;
        const char* runtime;
        std::string expected; // HOME USER LOGNAME SHELL XDG_RUNTIME_DIR
    };
    const Start starts[] = {
        {account.pw_uid, rootsFolder, home + " nobody nobody " + shell + " (unset)"},
        {account.pw_uid, usersFolder, home + " nobody nobody " + shell + " " + usersFolder},
        {kUserId, rootsFolder, "(unset) (unset) (unset) (unset) (unset)"},
    };
    for (const Start& start : starts) {
        const std::string report = runInChild([&] {
            for (const auto& [name, value] :
                 {std::pair{"HOME", "/root"}, std::pair{"USER", "root"},
                  std::pair{"LOGNAME", "root"}, std::pair{"SHELL", "/bin/bash"},
                  std::pair{"XDG_RUNTIME_DIR", start.runtime}}) {
                setenv(name, value, 1);
            }
            setSudoIds(std::to_string(start.uid).c_str(),
                       std::to_string(start.uid == kUserId ? kGroupId : account.pw_gid).c_str());
            if (const auto failure = dropPrivileges()) {
                return *failure;
            }
            return variable("HOME") + " " + variable("USER") + " " + variable("LOGNAME") + " " +
                   variable("SHELL") + " " + variable("XDG_RUNTIME_DIR");
        });
        EXPECT_EQ(report, start.expected) << "user " << start.uid << ", " << start.runtime;
    }
    rmdir(rootsFolder);
    rmdir(usersFolder);
}

// A user running a binary given cap_sys_rawio with setcap: the capability goes, the user stays.
TEST_F(PrivilegesAsRoot, AUserHoldingAFileCapabilityLosesIt)
{
    const std::string report = runInChild([] {
        setSudoIds(nullptr, nullptr);
        prctl(PR_SET_KEEPCAPS, 1, 0, 0, 0);
        if (setgroups(0, nullptr) != 0 || setresgid(kGroupId, kGroupId, kGroupId) != 0 ||
            setresuid(kUserId, kUserId, kUserId) != 0) {
            return std::string("could not become the user");
        }
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        __user_cap_data_struct rawIo[_LINUX_CAPABILITY_U32S_3]{};
        rawIo[0].effective = rawIo[0].permitted = 1U << CAP_SYS_RAWIO;
        if (syscall(SYS_capset, &header, rawIo) != 0) {
            return std::string("could not hold cap_sys_rawio");
        }
        if (const auto failure = dropPrivileges()) {
            return *failure;
        }
        return idsOtherThan(kUserId, kGroupId) + capabilitiesLeft();
    });
    EXPECT_EQ(report, "");
}

TEST_F(PrivilegesAsRoot, SudoIdsThatAreNotNumbersAreRefused)
{
    struct Case {
        const char* uid;
        const char* gid;
    };
    const Case cases[] = {
        {"12a", "100"}, {"", "100"},           {"-1", "100"},
        {"+5", "100"},  {"4294967295", "100"}, {"99999999999", "100"},
        {"100", " 7"},  {"100", nullptr},      {nullptr, "100"},
    };
    for (const auto& c : cases) {
        const std::string report = runInChild([&c] {
            setSudoIds(c.uid, c.gid);
            const auto failure = dropPrivileges();
            return failure ? *failure : std::string("accepted");
        });
        EXPECT_EQ(report,
                  "cannot drop privileges: SUDO_UID and SUDO_GID must both hold a numeric id")
            << "SUDO_UID " << (c.uid ? c.uid : "unset") << ", SUDO_GID "
            << (c.gid ? c.gid : "unset");
    }
}

TEST_F(PrivilegesAsRoot, ASetIdInstallIsRefused)
{
    struct Case {
        uid_t realUid;
        gid_t realGid;
        bool refused;
    };
    // The effective ids stay 0, as for a set-user-ID or set-group-ID root binary.
    const Case cases[] = {
        {0, 0, false},
        {kUserId, 0, true},
        {0, kGroupId, true},
        {kUserId, kGroupId, true},
    };
    for (const auto& c : cases) {
        const std::string report = runInChild([&c] {
            if (setresgid(c.realGid, 0, 0) != 0 || setresuid(c.realUid, 0, 0) != 0) {
                return std::string("could not set the ids");
            }
            const auto refusal = setIdInstallRefusal();
            return refusal ? *refusal : std::string("accepted");
        });
        if (c.refused) {
            EXPECT_TRUE(
                report.starts_with("refusing to run set-user-ID or set-group-ID (real uid " +
                                   std::to_string(c.realUid)))
                << report;
        } else {
            EXPECT_EQ(report, "accepted");
        }
    }
}

} // namespace
} // namespace torvane
