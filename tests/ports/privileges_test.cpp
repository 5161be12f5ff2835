// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/privileges.h"
#include "ports/support/child_process.h"

#include <cstdlib>
#include <fstream>
#include <grp.h>
#include <linux/capability.h>
#include <pwd.h>
#include <string>
#include <sys/prctl.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <vector>

#include <gtest/gtest.h>

namespace torvane {
namespace {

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

TEST_F(PrivilegesAsRoot, WithoutSudoRootKeepsUid0ButNoCapability)
{
    const std::string report = runInChild([] {
        setSudoIds(nullptr, nullptr);
        if (const auto failure = dropPrivileges()) {
            return *failure;
        }
        return idsOtherThan(0, 0) + capabilitiesLeft();
    });
    EXPECT_EQ(report, "");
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
