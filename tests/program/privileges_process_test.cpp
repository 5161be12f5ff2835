// SPDX-License-Identifier: GPL-3.0-or-later
// The real program's privileges, looked at from outside while its window runs: started as root
// through sudo, pkexec, doas, su from a user's login or none of these, installed set-user-ID or
// set-group-ID, given a file capability. Each needs root to set up and is skipped without it.
#include "support/program.h"

#include <algorithm>
#include <csignal>
#include <fcntl.h>
#include <grp.h>
#include <poll.h>
#include <pwd.h>
#include <sched.h>
#include <sstream>
#include <string>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::Identity;
using testing::kNobodyUid;
using testing::kNogroupGid;
using testing::statusField;

const QStringList kSampling{"--simulate", "--access-time", "0", "--timing"};
const std::string kNoCapability = "0000000000000000";

// What is wrong with the running program's identity and capabilities, empty when it runs as
// uid and gid alone and holds no capability in any set, and can gain none.
std::string privilegesLeft(pid_t pid, uid_t uid, gid_t gid)
{
    std::string wrong;
    const std::string uids = std::to_string(uid) + "\t" + std::to_string(uid) + "\t" +
                             std::to_string(uid) + "\t" + std::to_string(uid);
    const std::string gids = std::to_string(gid) + "\t" + std::to_string(gid) + "\t" +
                             std::to_string(gid) + "\t" + std::to_string(gid);
    if (statusField(pid, "Uid") != uids) {
        wrong += "[Uid " + statusField(pid, "Uid") + "] ";
    }
    if (statusField(pid, "Gid") != gids) {
        wrong += "[Gid " + statusField(pid, "Gid") + "] ";
    }
    for (const char* set : {"CapInh", "CapPrm", "CapEff", "CapAmb"}) {
        if (statusField(pid, set) != kNoCapability) {
            wrong += std::string("[") + set + " " + statusField(pid, set) + "] ";
        }
    }
    if (statusField(pid, "NoNewPrivs") != "1") {
        wrong += "[NoNewPrivs " + statusField(pid, "NoNewPrivs") + "]";
    }
    return wrong;
}

// Sends SIGTERM and expects the clean end of a normal run.
void expectCleanEnd(QProcess& program)
{
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(20000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0) << program.readAllStandardError().toStdString();
}

class AsRoot : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (::geteuid() != 0) {
            GTEST_SKIP() << "starting the program as root, or installing it setuid, needs root";
        }
    }
};

// The groups of /proc/<pid>/status, sorted.
std::vector<gid_t> groupsOf(pid_t pid)
{
    std::vector<gid_t> groups;
    std::istringstream field(statusField(pid, "Groups"));
    for (gid_t group = 0; field >> group;) {
        groups.push_back(group);
    }
    std::sort(groups.begin(), groups.end());
    return groups;
}

// The supplementary groups a login gives nobody.
std::vector<gid_t> nobodysGroups()
{
    std::vector<gid_t> groups(256);
    int count = static_cast<int>(groups.size());
    ::getgrouplist("nobody", kNogroupGid, groups.data(), &count);
    groups.resize(static_cast<std::size_t>(std::max(count, 0)));
    std::sort(groups.begin(), groups.end());
    return groups;
}

// Whether a child of this process may set its login uid to that value: it needs
// CAP_AUDIT_CONTROL, and the kernel may hold the login uid immutable once set.
bool loginUidSettable(const std::string& uid)
{
    const pid_t child = ::fork();
    if (child == 0) {
        const int file = ::open("/proc/self/loginuid", O_WRONLY);
        const bool written =
            file >= 0 && ::write(file, uid.data(), uid.size()) == static_cast<ssize_t>(uid.size());
        ::_exit(written ? 0 : 1);
    }
    int status = 0;
    return child > 0 && ::waitpid(child, &status, 0) == child && WIFEXITED(status) &&
           WEXITSTATUS(status) == 0;
}

const char kRootNotice[] = "torvane: running as root without any capability";
const char kRootNoticeMeaning[] =
    "so the window runs as root and every file it writes belongs to root\n";

struct RootStart {
    const char* name;
    std::vector<std::pair<QString, QString>> variables; // what sudo, pkexec or doas left
    std::string loginUid;                               // what the login left
    Identity expected;
};

class StartedAsRoot : public AsRoot, public ::testing::WithParamInterface<RootStart> {};

TEST_P(StartedAsRoot, HoldsNoCapabilityOnceItsWindowRuns)
{
    const std::string loginUid = GetParam().loginUid;
    if (!loginUidSettable(loginUid)) {
        GTEST_SKIP() << "the login uid cannot be set to " << loginUid << " here";
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"SUDO_UID", "SUDO_GID", "SUDO_USER", "PKEXEC_UID", "DOAS_USER"}) {
        environment.remove(variable);
    }
    for (const auto& [name, value] : GetParam().variables) {
        environment.insert(name, value);
    }
    // Root's runtime folder, as a session of root's passes it on: the user's toolkit would refuse
    // it, saying that it is not the user's.
    QTemporaryDir rootsRuntime;
    ASSERT_TRUE(rootsRuntime.isValid());
    environment.insert("XDG_RUNTIME_DIR", rootsRuntime.path());
    QProcess program;
    program.setChildProcessModifier([&loginUid] {
        const int file = ::open("/proc/self/loginuid", O_WRONLY);
        if (file < 0 || ::write(file, loginUid.data(), loginUid.size()) < 0) {
            ::_exit(125);
        }
        ::close(file);
    });
    const QByteArray printed =
        testing::startUntilSampling(program, TORVANE_BINARY, kSampling, environment);
    ASSERT_TRUE(printed.contains("frame sampled")) << printed.toStdString();
    const auto pid = static_cast<pid_t>(program.processId());
    const Identity expected = GetParam().expected;
    EXPECT_EQ(privilegesLeft(pid, expected.uid, expected.gid), "");
    if (expected.uid == 0) {
        EXPECT_EQ(printed.count(kRootNotice), 1) << printed.toStdString();
        EXPECT_TRUE(printed.contains(kRootNoticeMeaning)) << printed.toStdString();
    } else {
        EXPECT_EQ(groupsOf(pid), nobodysGroups()) << statusField(pid, "Groups");
        EXPECT_FALSE(printed.contains(kRootNotice)) << printed.toStdString();
        EXPECT_FALSE(printed.contains("is not owned by UID")) << printed.toStdString();
    }
    expectCleanEnd(program);
}

const std::string kUnsetLoginUid = "4294967295";
const std::string kNobodyLogin = std::to_string(kNobodyUid);

INSTANTIATE_TEST_SUITE_P(
    EveryWay, StartedAsRoot,
    ::testing::Values(
        RootStart{"ThroughSudo",
                  {{"SUDO_UID", QString::number(kNobodyUid)},
                   {"SUDO_GID", QString::number(kNogroupGid)},
                   {"SUDO_USER", "nobody"}},
                  kUnsetLoginUid,
                  {kNobodyUid, kNogroupGid}},
        RootStart{"ThroughPkexec",
                  {{"PKEXEC_UID", QString::number(kNobodyUid)}},
                  kUnsetLoginUid,
                  {kNobodyUid, kNogroupGid}},
        RootStart{
            "ThroughDoas", {{"DOAS_USER", "nobody"}}, kUnsetLoginUid, {kNobodyUid, kNogroupGid}},
        RootStart{"ThroughSuFromAUsersLogin", {}, kNobodyLogin, {kNobodyUid, kNogroupGid}},
        RootStart{"FromARootLogin", {}, "0", {0, 0}},
        RootStart{"WithoutAnyInvokingUser", {}, kUnsetLoginUid, {0, 0}}),
    [](const ::testing::TestParamInfo<RootStart>& start) { return std::string(start.param.name); });

using ASudoCaller = AsRoot;

// A caller sudo cannot vouch for, through the window and the capture alike: a SUDO_GID that is
// none of the account's groups, a SUDO_UID with no account entry. The program ends before it
// samples anything, with one line saying what is wrong.
TEST_F(ASudoCaller, WhoseIdsNameNoAccountOrGroupOfHisIsRefused)
{
    ASSERT_EQ(::getpwuid(12345), nullptr) << "user 12345 exists here";
    const std::vector<gid_t> groups = nobodysGroups();
    ASSERT_EQ(std::find(groups.begin(), groups.end(), 0), groups.end())
        << "nobody is in the group root here";
    struct Refused {
        const char* uid;
        const char* gid;
        std::string line;
    };
    const Refused cases[] = {
        {"65534", "0",
         "torvane: cannot drop privileges: SUDO_GID names group 0, which is neither the primary "
         "nor a supplementary group of user 65534 (nobody)\n"},
        {"12345", "65534",
         "torvane: cannot drop privileges: SUDO_UID names user 12345, who has no account entry\n"},
    };
    const std::vector<std::string> runs[] = {
        {TORVANE_BINARY, "--simulate"},
        {TORVANE_BINARY, "--simulate", "--capture", "-", "--frames", "1"},
    };
    for (const Refused& c : cases) {
        for (const std::vector<std::string>& run : runs) {
            const testing::Ended ended = testing::runToEnd(run, {"QT_QPA_PLATFORM=offscreen",
                                                                 std::string("SUDO_UID=") + c.uid,
                                                                 std::string("SUDO_GID=") + c.gid});
            const std::string what =
                "SUDO_UID " + std::string(c.uid) + ", SUDO_GID " + c.gid + ", " + run.back();
            ASSERT_TRUE(ended.exited) << what << ": ended by a signal: " << ended.err;
            EXPECT_EQ(ended.status, 1) << what;
            EXPECT_EQ(ended.out, "") << what;
            EXPECT_EQ(ended.err, c.line) << what;
        }
    }
}

// A caller who took another of his groups with newgrp or sg before sudo: the window runs with
// that group, and with every group of his login. nobody is given the group in a private copy of
// the group file that only the program's own mount namespace sees.
TEST_F(ASudoCaller, WithAnotherOfHisGroupsRunsTheWindowWithIt)
{
    gid_t taken = 62000;
    while (::getgrgid(taken) != nullptr && taken < 63000) {
        ++taken;
    }
    ASSERT_EQ(::getgrgid(taken), nullptr) << "no unused group id between 62000 and 63000";
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    QFile systemGroups("/etc/group");
    ASSERT_TRUE(systemGroups.open(QIODevice::ReadOnly));
    QByteArray entries = systemGroups.readAll();
    if (!entries.isEmpty() && !entries.endsWith('\n')) {
        entries += '\n';
    }
    entries += "torvane-test:x:" + QByteArray::number(taken) + ":nobody\n";
    const QString ownGroups = scratch.filePath("group");
    QFile written(ownGroups);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly) && written.write(entries) == entries.size());
    written.close();
    const std::string groupsPath = ownGroups.toStdString();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"PKEXEC_UID", "DOAS_USER"}) {
        environment.remove(variable);
    }
    environment.insert("SUDO_UID", QString::number(kNobodyUid));
    environment.insert("SUDO_GID", QString::number(taken));
    environment.insert("SUDO_USER", "nobody");
    QProcess program;
    program.setChildProcessModifier([&groupsPath] {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(groupsPath.c_str(), "/etc/group", nullptr, MS_BIND, nullptr) != 0) {
            ::_exit(125);
        }
    });
    const QByteArray printed =
        testing::startUntilSampling(program, TORVANE_BINARY, kSampling, environment);
    if (!printed.contains("frame sampled") && program.state() == QProcess::NotRunning &&
        program.exitCode() == 125) {
        GTEST_SKIP() << "no private mount namespace here";
    }
    ASSERT_TRUE(printed.contains("frame sampled")) << printed.toStdString();
    const auto pid = static_cast<pid_t>(program.processId());
    EXPECT_EQ(privilegesLeft(pid, kNobodyUid, taken), "");
    std::vector<gid_t> expectedGroups = nobodysGroups();
    expectedGroups.push_back(taken);
    std::sort(expectedGroups.begin(), expectedGroups.end());
    EXPECT_EQ(groupsOf(pid), expectedGroups) << statusField(pid, "Groups");
    expectCleanEnd(program);
}

struct SetIdInstall {
    const char* name;
    mode_t mode;
};

// What the program printed on standard error. The leak checker of a sanitizer build cannot
// inspect a set-id process at its exit (the kernel makes it undumpable) and cannot be told so,
// since such a process may not read its own environment: its complaint is left out.
std::string programErrors(const std::string& printed)
{
#if defined(__SANITIZE_ADDRESS__)
    std::string own;
    std::size_t start = 0;
    while (start < printed.size()) {
        const std::size_t end = std::min(printed.find('\n', start), printed.size() - 1) + 1;
        const std::string line = printed.substr(start, end - start);
        if (!line.starts_with("==")) {
            own += line;
        }
        start = end;
    }
    return own;
#else
    return printed;
#endif
}

class InstalledSetId : public AsRoot, public ::testing::WithParamInterface<SetIdInstall> {};

TEST_P(InstalledSetId, RefusesToRunWithAClearMessage)
{
    testing::ProgramCopy copy;
    ASSERT_TRUE(copy.copied());
    if (!copy.setIdHonoured()) {
        GTEST_SKIP() << "the file system of " << copy.path().toStdString()
                     << " ignores set-id bits";
    }
    ASSERT_EQ(::chown(copy.bytes().c_str(), 0, 0), 0);
    ASSERT_EQ(::chmod(copy.bytes().c_str(), GetParam().mode), 0);

    // Before the command line is read: help and mistakes are refused alike.
    for (const char* option : {"--simulate", "--help", "--no-such-option"}) {
        const testing::Ended ended =
            testing::runToEnd({copy.bytes(), option}, {"QT_QPA_PLATFORM=offscreen"},
                              Identity{kNobodyUid, kNogroupGid});
        ASSERT_TRUE(ended.exited) << "ended by a signal, not by the refusal: " << ended.err;
        EXPECT_EQ(ended.status, 1) << option;
        EXPECT_EQ(ended.out, "") << option;
        const std::string refusal = programErrors(ended.err);
        EXPECT_TRUE(refusal.starts_with("torvane: refusing to run set-user-ID or set-group-ID "
                                        "(real uid 65534"))
            << option << ": " << ended.err;
        EXPECT_EQ(refusal.find('\n'), refusal.size() - 1) << "not one line: " << ended.err;
    }
}

INSTANTIATE_TEST_SUITE_P(UserOrGroup, InstalledSetId,
                         ::testing::Values(SetIdInstall{"SetUserId", 04755},
                                           SetIdInstall{"SetGroupId", 02755}),
                         [](const ::testing::TestParamInfo<SetIdInstall>& install) {
                             return std::string(install.param.name);
                         });

using ParportThroughSudo = AsRoot;

// The device path is looked up as the user: in a folder he may not search, a file that stands
// there and one that does not are refused alike. A path he may look up is checked as before.
TEST_F(ParportThroughSudo, TellsNothingOfAFolderTheUserMayNotSearch)
{
    QTemporaryDir folder; // root's alone
    ASSERT_TRUE(folder.isValid());
    const QString standing = folder.filePath("printout");
    QFile file(standing);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // The refusal of the device, as the program prints it at the first access of its window.
    const auto refusalOf = [](const QString& device) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("SUDO_UID", QString::number(kNobodyUid));
        environment.insert("SUDO_GID", QString::number(kNogroupGid));
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        QProcess program;
        program.setProcessEnvironment(environment);
        program.setReadChannel(QProcess::StandardError);
        program.start(TORVANE_BINARY, {"--parport", device});
        const QByteArray start = "torvane: parallel port " + device.toUtf8() + " refused: ";
        QByteArray errors;
        bool refused =
            program.waitForStarted(10000) && testing::readErrorsUntil(program, errors, start);
        // The rest of the line, which the program writes at once.
        while (refused && !errors.mid(errors.indexOf(start)).contains('\n')) {
            refused = program.waitForReadyRead(20000);
            errors += program.readAllStandardError();
        }
        ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
        program.waitForFinished(20000);
        if (!refused) {
            return "waited 20 s for the refusal: " + errors.toStdString();
        }
        const QByteArray line = errors.mid(errors.indexOf(start) + start.size());
        return line.left(line.indexOf('\n')).toStdString();
    };
    EXPECT_EQ(refusalOf(standing), "open: Permission denied");
    EXPECT_EQ(refusalOf(folder.filePath("missing")), "open: Permission denied");
    EXPECT_EQ(refusalOf("/dev/null"),
              "not a character device of the ppdev driver (major 99, /dev/parportN)");
}

using ADisplayOfTheUsers = AsRoot;

// Starts Xvfb on a free display that admits only the cookie of `serverAuthority`; gives its
// number, or -1. The server ends with the test's kill in the destructor.
class CookieXServer {
public:
    explicit CookieXServer(const QString& serverAuthority)
    {
        int numbers[2];
        if (::pipe(numbers) != 0) {
            return;
        }
        const std::string authority = serverAuthority.toStdString();
        pid_ = ::fork();
        if (pid_ == 0) {
            ::dup2(numbers[1], 3);
            const int null = ::open("/dev/null", O_WRONLY);
            ::dup2(null, STDERR_FILENO);
            ::execlp("Xvfb", "Xvfb", "-displayfd", "3", "-auth", authority.c_str(), "-nolisten",
                     "tcp", static_cast<char*>(nullptr));
            ::_exit(127);
        }
        ::close(numbers[1]);
        std::string read;
        pollfd waiting{numbers[0], POLLIN, 0};
        char buffer[32];
        while (read.find('\n') == std::string::npos && ::poll(&waiting, 1, 20000) > 0) {
            const ssize_t got = ::read(numbers[0], buffer, sizeof buffer);
            if (got <= 0) {
                break;
            }
            read.append(buffer, static_cast<std::size_t>(got));
        }
        ::close(numbers[0]);
        if (read.find('\n') != std::string::npos) {
            number_ = std::stoi(read);
        }
    }
    ~CookieXServer()
    {
        if (pid_ > 0) {
            ::kill(pid_, SIGTERM);
            ::waitpid(pid_, nullptr, 0);
        }
    }
    CookieXServer(const CookieXServer&) = delete;
    CookieXServer& operator=(const CookieXServer&) = delete;

    int number() const { return number_; }

private:
    pid_t pid_ = -1;
    int number_ = -1;
};

bool xauthAdd(const QString& file, const QString& display, const QString& cookie)
{
    QProcess xauth;
    xauth.start("xauth", {"-f", file, "add", display, ".", cookie});
    return xauth.waitForFinished(10000) && xauth.exitStatus() == QProcess::NormalExit &&
           xauth.exitCode() == 0;
}

// The seen case: the X cookie lives only in the user's ~/.Xauthority (startx, several display
// managers) and sudo keeps HOME=/root. The user is nobody with a home of the test's, given in a
// private copy of the account file that only the program's own mount namespace sees.
TEST_F(ADisplayOfTheUsers, IsReachedWithTheCookieInTheUsersHome)
{
    if (QStandardPaths::findExecutable("Xvfb").isEmpty() ||
        QStandardPaths::findExecutable("xauth").isEmpty()) {
        GTEST_SKIP() << "needs Xvfb and xauth (xvfb, xauth)";
    }
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());
    const QString home = scratch.filePath("home");
    ASSERT_TRUE(QDir().mkdir(home));
    const QString cookie = "0123456789abcdef0123456789abcdef";
    const QString serverAuthority = scratch.filePath("server-authority");
    ASSERT_TRUE(xauthAdd(serverAuthority, ":0", cookie));
    const CookieXServer server(serverAuthority);
    ASSERT_GE(server.number(), 0) << "Xvfb did not start";
    const QString display = ":" + QString::number(server.number());
    const QString usersAuthority = home + "/.Xauthority";
    ASSERT_TRUE(xauthAdd(usersAuthority, display, cookie));
    ASSERT_EQ(::chown(QFile::encodeName(home).constData(), kNobodyUid, kNogroupGid), 0);
    ASSERT_EQ(::chown(QFile::encodeName(usersAuthority).constData(), kNobodyUid, kNogroupGid), 0);
    ::chmod(QFile::encodeName(scratch.path()).constData(), 0755);

    // The account file with nobody at home there.
    QFile accounts("/etc/passwd");
    ASSERT_TRUE(accounts.open(QIODevice::ReadOnly));
    QByteArray entries = accounts.readAll();
    const QByteArray nobody = "nobody:x:65534:65534:nobody:/nonexistent:";
    ASSERT_TRUE(entries.contains(nobody)) << "nobody's entry is not Debian's";
    entries.replace(nobody, "nobody:x:65534:65534:nobody:" + QFile::encodeName(home) + ":");
    const QString ownAccounts = scratch.filePath("passwd");
    QFile written(ownAccounts);
    ASSERT_TRUE(written.open(QIODevice::WriteOnly) && written.write(entries) == entries.size());
    written.close();
    const std::string accountsPath = ownAccounts.toStdString();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"XAUTHORITY", "WAYLAND_DISPLAY", "PKEXEC_UID", "DOAS_USER"}) {
        environment.remove(variable);
    }
    environment.insert("SUDO_UID", QString::number(kNobodyUid));
    environment.insert("SUDO_GID", QString::number(kNogroupGid));
    environment.insert("HOME", "/root");
    environment.insert("DISPLAY", display);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    QProcess program;
    program.setChildProcessModifier([&accountsPath] {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(accountsPath.c_str(), "/etc/passwd", nullptr, MS_BIND, nullptr) != 0) {
            ::_exit(125);
        }
    });
    program.setProcessEnvironment(environment);
    program.setReadChannel(QProcess::StandardError);
    program.start(TORVANE_BINARY, kSampling);
    ASSERT_TRUE(program.waitForStarted(10000));
    QByteArray printed;
    const bool sampled = testing::readErrorsUntil(program, printed, "frame sampled");
    if (!sampled && program.state() == QProcess::NotRunning && program.exitCode() == 125) {
        GTEST_SKIP() << "no private mount namespace here";
    }
    ASSERT_TRUE(sampled) << "the window did not reach the display: " << printed.toStdString();
    expectCleanEnd(program);
}

using GivenAFileCapability = AsRoot;

// The way the README gives for direct I/O without sudo. The simulated converter is sampled: the
// capability must not keep the program from running, and is gone once the window runs.
TEST_F(GivenAFileCapability, RunsNormallyAndDropsIt)
{
    testing::ProgramCopy copy;
    ASSERT_TRUE(copy.copied());
    QProcess setcap;
    setcap.start("setcap", {"cap_sys_rawio+ep", copy.path()});
    if (!setcap.waitForFinished(10000) || setcap.exitStatus() != QProcess::NormalExit ||
        setcap.exitCode() != 0) {
        GTEST_SKIP() << "setcap cannot give the capability here: "
                     << (setcap.error() == QProcess::FailedToStart
                             ? std::string("setcap is not installed (libcap2-bin)")
                             : setcap.readAllStandardError().trimmed().toStdString());
    }

    QProcess program;
    program.setChildProcessModifier([] { testing::becomeInChild({kNobodyUid, kNogroupGid}); });
    const QByteArray printed = testing::startUntilSampling(program, copy.path(), kSampling);
    ASSERT_TRUE(printed.contains("frame sampled")) << printed.toStdString();
    const auto pid = static_cast<pid_t>(program.processId());
    EXPECT_EQ(privilegesLeft(pid, kNobodyUid, kNogroupGid), "");
    expectCleanEnd(program);
}

} // namespace
} // namespace torvane
