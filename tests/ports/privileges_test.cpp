// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/privileges.h"
#include "ports/support/child_process.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <grp.h>
#include <iostream>
#include <iterator>
#include <linux/capability.h>
#include <map>
#include <optional>
#include <pwd.h>
#include <sched.h>
#include <string>
#include <sys/mount.h>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::kSkipMark;
using testing::runInChild;

constexpr uid_t kUserId = 12345; // no account entry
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

const passwd& nobody()
{
    static const passwd entry = *getpwnam("nobody");
    return entry;
}

struct Invocation {
    const char* name;
    std::map<std::string, std::string> variables;
    const char* loginUid; // the text of /proc/self/loginuid
    std::string found;    // as described() tells it
};

// The search's result in one line: the user with the group and (sorted) groups to run with and
// the source, the problem, or "nobody" when no source names a user.
std::string described(const InvokingUserSearch& search)
{
    if (!search.problem.empty()) {
        return search.user ? "a user beside the problem " + search.problem : search.problem;
    }
    if (!search.user) {
        return "nobody";
    }
    const InvokingUser& user = *search.user;
    std::string text = std::to_string(user.account.uid) + " " + user.account.name + " " +
                       user.account.home + " " + user.account.shell + ", group " +
                       std::to_string(user.gid) + ", groups";
    std::vector<gid_t> groups = user.groups;
    std::sort(groups.begin(), groups.end());
    for (const gid_t group : groups) {
        text += ' ';
        text += std::to_string(group);
    }
    return text + ", from " + user.source;
}

InvokingUserSearch searchWith(const Invocation& invocation, const AccountLookup& accounts)
{
    const auto environment = [&invocation](const char* variable) -> const char* {
        const auto found = invocation.variables.find(variable);
        return found == invocation.variables.end() ? nullptr : found->second.c_str();
    };
    return findInvokingUser(environment, invocation.loginUid, accounts);
}

// An account database of two: root, and alice, whom the group dialout (20) lists.
const Account kRootAccount{0, 0, "root", "/root", "/bin/bash"};
const Account kAlice{1001, 1001, "alice", "/home/alice", "/bin/bash"};

AccountLookup rootAndAlice()
{
    return {
        [](uid_t uid) -> std::optional<Account> {
            for (const Account& account : {kRootAccount, kAlice}) {
                if (account.uid == uid) {
                    return account;
                }
            }
            return std::nullopt;
        },
        [](const char* name) -> std::optional<Account> {
            for (const Account& account : {kRootAccount, kAlice}) {
                if (account.name == name) {
                    return account;
                }
            }
            return std::nullopt;
        },
        [](const Account& account) {
            return account.uid == kAlice.uid ? std::vector<gid_t>{1001, 20}
                                             : std::vector<gid_t>{account.gid};
        },
    };
}

TEST(InvokingUser, IsFoundInTheOrderOfItsSourcesAndMustHaveAnAccount)
{
    const std::string alice = "1001 alice /home/alice /bin/bash, group 1001, groups 20 1001, from ";
    const std::string noAccount = "cannot drop privileges: PKEXEC_UID names user 12345, who has "
                                  "no account entry";
    const Invocation cases[] = {
        {"SudoWithThePrimaryGroup",
         {{"SUDO_UID", "1001"}, {"SUDO_GID", "1001"}},
         kLoginUidUnset,
         alice + "SUDO_UID"},
        // newgrp or sg made the group the caller's real one; the login's groups stay.
        {"SudoWithASupplementaryGroup",
         {{"SUDO_UID", "1001"}, {"SUDO_GID", "20"}},
         kLoginUidUnset,
         "1001 alice /home/alice /bin/bash, group 20, groups 20 1001, from SUDO_UID"},
        {"SudoWithAGroupNotTheUsers",
         {{"SUDO_UID", "1001"}, {"SUDO_GID", "0"}, {"PKEXEC_UID", "1001"}},
         "1001",
         "cannot drop privileges: SUDO_GID names group 0, which is neither the primary nor a "
         "supplementary group of user 1001 (alice)"},
        {"SudoWithoutAnAccount",
         {{"SUDO_UID", "12345"}, {"SUDO_GID", "1001"}, {"DOAS_USER", "alice"}},
         "1001",
         "cannot drop privileges: SUDO_UID names user 12345, who has no account entry"},
        {"SudoFromRoot",
         {{"SUDO_UID", "0"}, {"SUDO_GID", "0"}},
         kLoginUidUnset,
         "0 root /root /bin/bash, group 0, groups 0, from SUDO_UID"},
        {"SudoBeforeTheOthers",
         {{"SUDO_UID", "1001"}, {"SUDO_GID", "1001"}, {"PKEXEC_UID", "0"}, {"DOAS_USER", "root"}},
         "0",
         alice + "SUDO_UID"},
        {"SudoHalfSet",
         {{"SUDO_UID", "1001"}, {"PKEXEC_UID", "1001"}},
         kLoginUidUnset,
         "cannot drop privileges: SUDO_UID and SUDO_GID must both hold a numeric id"},
        {"Pkexec", {{"PKEXEC_UID", "1001"}}, kLoginUidUnset, alice + "PKEXEC_UID"},
        {"PkexecBeforeDoasAndTheLogin",
         {{"PKEXEC_UID", "1001"}, {"DOAS_USER", "root"}},
         "0",
         alice + "PKEXEC_UID"},
        {"PkexecWithoutAnAccount", {{"PKEXEC_UID", "12345"}}, "1001", noAccount},
        {"PkexecNotANumber",
         {{"PKEXEC_UID", "alice"}},
         kLoginUidUnset,
         "cannot drop privileges: PKEXEC_UID must hold a numeric id"},
        {"Doas", {{"DOAS_USER", "alice"}}, kLoginUidUnset, alice + "DOAS_USER"},
        {"DoasBeforeTheLogin", {{"DOAS_USER", "alice"}}, "0", alice + "DOAS_USER"},
        {"DoasUnknownUser",
         {{"DOAS_USER", "torvane-no-such-user"}},
         "1001",
         "cannot drop privileges: DOAS_USER names no user of this system"},
        {"LoginUid", {}, "1001", alice + "the login uid"},
        {"LoginUidWithoutAnAccount",
         {},
         "12345",
         "cannot drop privileges: the login uid names user 12345, who has no account entry"},
        {"RootLogin", {}, "0", "nobody"},
        {"LoginUidUnset", {}, kLoginUidUnset, "nobody"},
        {"LoginUidUnreadable", {}, "", "nobody"},
        {"LoginUidNotANumber", {}, "1001x", "nobody"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(described(searchWith(c, rootAndAlice())), c.found) << c.name;
    }
}

// The same search on this system's own accounts, where nobody has an entry and 12345 none.
TEST(InvokingUser, IsLookedUpInTheSystemsAccounts)
{
    ASSERT_NE(getpwnam("nobody"), nullptr) << "every Debian system has the user nobody";
    ASSERT_EQ(getpwuid(kUserId), nullptr) << "user " << kUserId << " exists here";
    const passwd& entry = nobody();
    const std::vector<gid_t> groups = loginGroups("nobody", entry.pw_gid);
    ASSERT_EQ(std::find(groups.begin(), groups.end(), 0), groups.end())
        << "nobody is in the group root here";
    std::string nobodysGroups;
    for (const gid_t group : groups) {
        nobodysGroups += ' ';
        nobodysGroups += std::to_string(group);
    }
    const std::string uid = std::to_string(entry.pw_uid);
    const std::string gid = std::to_string(entry.pw_gid);
    const std::string asNobody = uid + " nobody " + entry.pw_dir + " " + entry.pw_shell +
                                 ", group " + gid + ", groups" + nobodysGroups + ", from ";
    const Invocation cases[] = {
        {"Sudo", {{"SUDO_UID", uid}, {"SUDO_GID", gid}}, kLoginUidUnset, asNobody + "SUDO_UID"},
        {"SudoWithAGroupNotTheUsers",
         {{"SUDO_UID", uid}, {"SUDO_GID", "0"}},
         kLoginUidUnset,
         "cannot drop privileges: SUDO_GID names group 0, which is neither the primary nor a "
         "supplementary group of user " +
             uid + " (nobody)"},
        {"SudoWithoutAnAccount",
         {{"SUDO_UID", std::to_string(kUserId)}, {"SUDO_GID", std::to_string(kGroupId)}},
         kLoginUidUnset,
         "cannot drop privileges: SUDO_UID names user 12345, who has no account entry"},
        {"Doas", {{"DOAS_USER", "nobody"}}, kLoginUidUnset, asNobody + "DOAS_USER"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(described(searchWith(c, systemAccounts())), c.found) << c.name;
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

// In a child: from now on the child alone reads a group file in which each of `extra` is a group
// that lists nobody, or says why it cannot (it needs a mount namespace of its own).
std::string groupsListingNobody(const std::vector<gid_t>& extra)
{
    if (unshare(CLONE_NEWNS) != 0 ||
        mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0) {
        return std::string(kSkipMark) + "no private mount namespace here";
    }
    std::ifstream systemGroups("/etc/group");
    std::string entries{std::istreambuf_iterator<char>(systemGroups), {}};
    if (!entries.empty() && !entries.ends_with('\n')) {
        entries += '\n';
    }
    for (const gid_t group : extra) {
        entries +=
            "torvane-test-" + std::to_string(group) + ":x:" + std::to_string(group) + ":nobody\n";
    }
    char path[] = "/tmp/torvane-group-XXXXXX";
    const int file = mkstemp(path);
    if (file < 0) {
        return std::string("mkstemp failed");
    }
    close(file);
    std::ofstream(path) << entries;
    const bool mounted = mount(path, "/etc/group", nullptr, MS_BIND, nullptr) == 0;
    unlink(path);
    return mounted ? std::string() : std::string("could not mount the group file");
}

// sudo's caller runs with his primary group, or with another of his groups taken with newgrp or
// sg: the process runs with that group and keeps every group of the login, the primary one too.
// nobody is given more groups than the first room the lookup tries.
TEST_F(PrivilegesAsRoot, ThroughSudoTheProcessBecomesTheInvokingUserWithoutAnyCapability)
{
    const passwd account = nobody();
    std::vector<gid_t> extra;
    for (gid_t group = 62000; extra.size() < 40 && group < 63000; ++group) {
        if (getgrgid(group) == nullptr) {
            extra.push_back(group);
        }
    }
    ASSERT_EQ(extra.size(), 40U) << "no 40 unused group ids between 62000 and 63000";
    std::vector<gid_t> expectedGroups = loginGroups("nobody", account.pw_gid);
    expectedGroups.insert(expectedGroups.end(), extra.begin(), extra.end());
    std::sort(expectedGroups.begin(), expectedGroups.end());
    for (const gid_t group : {account.pw_gid, extra.back()}) {
        const std::string report = runInChild([&] {
            if (std::string skip = groupsListingNobody(extra); !skip.empty()) {
                return skip;
            }
            setSudoIds(std::to_string(account.pw_uid).c_str(), std::to_string(group).c_str());
            if (const auto failure = dropPrivileges()) {
                return *failure;
            }
            std::string wrong = idsOtherThan(account.pw_uid, group) + capabilitiesLeft();
            if (currentGroups() != expectedGroups) {
                wrong.append(" [").append(statusLine("Groups")).append("]");
            }
            if (setuid(0) == 0 || setgid(0) == 0) {
                wrong += " [root taken back]";
            }
            return wrong;
        });
        if (report.starts_with(kSkipMark)) {
            GTEST_SKIP() << report.substr(kSkipMark.size());
        }
        EXPECT_EQ(report, "") << "SUDO_GID " << group;
    }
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
// the drop they are the user's, from the account entry; the runtime folder stays only when it is
// the user's.
TEST_F(PrivilegesAsRoot, AfterTheDropTheSessionVariablesAreTheUsers)
{
    const passwd account = nobody();
    const std::string home = account.pw_dir;
    const std::string shell = *account.pw_shell != '\0' ? account.pw_shell : "/bin/sh";
    char rootsFolder[] = "/tmp/torvane-runtime-XXXXXX";
    char usersFolder[] = "/tmp/torvane-runtime-XXXXXX";
    ASSERT_NE(mkdtemp(rootsFolder), nullptr);
    ASSERT_NE(mkdtemp(usersFolder), nullptr);
    ASSERT_EQ(chown(usersFolder, account.pw_uid, account.pw_gid), 0);
    struct Start {
        const char* runtime;
        std::string expected; // HOME USER LOGNAME SHELL XDG_RUNTIME_DIR
    };
    const Start starts[] = {
        {rootsFolder, home + " nobody nobody " + shell + " (unset)"},
        {usersFolder, home + " nobody nobody " + shell + " " + usersFolder},
    };
    for (const Start& start : starts) {
        const std::string report = runInChild([&] {
            for (const auto& [name, value] :
                 {std::pair{"HOME", "/root"}, std::pair{"USER", "root"},
                  std::pair{"LOGNAME", "root"}, std::pair{"SHELL", "/bin/bash"},
                  std::pair{"XDG_RUNTIME_DIR", start.runtime}}) {
                setenv(name, value, 1);
            }
            setSudoIds(std::to_string(account.pw_uid).c_str(),
                       std::to_string(account.pw_gid).c_str());
            if (const auto failure = dropPrivileges()) {
                return *failure;
            }
            return variable("HOME") + " " + variable("USER") + " " + variable("LOGNAME") + " " +
                   variable("SHELL") + " " + variable("XDG_RUNTIME_DIR");
        });
        EXPECT_EQ(report, start.expected) << start.runtime;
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
