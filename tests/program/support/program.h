// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Starting the real program as a user or the system would, and looking at it from outside.
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <iterator>
#include <optional>
#include <poll.h>
#include <string>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>
#include <QTemporaryDir>

namespace torvane::testing {

// The unprivileged account every Debian system has.
inline constexpr uid_t kNobodyUid = 65534;
inline constexpr gid_t kNogroupGid = 65534;

struct Identity {
    uid_t uid;
    gid_t gid;
};

// In a child between fork and exec: takes the identity for good, or ends the child with 125.
inline void becomeInChild(Identity identity)
{
    if (::setgroups(0, nullptr) != 0 || ::setgid(identity.gid) != 0 || ::setuid(identity.uid) != 0)
        ::_exit(125);
}

// A copy of the program in a directory every user may enter, owned by root: what a child that
// gives up root runs, since the build tree may lie where other users cannot enter.
class ProgramCopy {
public:
    ProgramCopy()
    {
        ::chmod(QFile::encodeName(directory_.path()).constData(), 0755);
        path_ = directory_.filePath("torvane");
        copied_ = directory_.isValid() && QFile::copy(TORVANE_BINARY, path_);
    }

    bool copied() const { return copied_; }
    const QString& path() const { return path_; }
    std::string bytes() const { return QFile::encodeName(path_).toStdString(); }

    // Whether set-user-ID and set-group-ID bits take effect where the copy lies.
    bool setIdHonoured() const
    {
        struct statvfs fileSystem {};
        return ::statvfs(bytes().c_str(), &fileSystem) == 0 && (fileSystem.f_flag & ST_NOSUID) == 0;
    }

private:
    QTemporaryDir directory_;
    QString path_;
    bool copied_ = false;
};

// How a program that ran to its end ended, with everything it printed.
struct Ended {
    bool exited = false; // false: killed by a signal, or still running at the limit and killed
    int status = -1;     // the exit status, when it exited
    std::string out;
    std::string err;
};

// Runs argv (any bytes, not only text) with this environment, the variables given ("NAME=value")
// set in it, as the identity given, and waits at most `limit` for it to end.
inline Ended runToEnd(const std::vector<std::string>& argv,
                      const std::vector<std::string>& extraEnvironment = {},
                      std::optional<Identity> as = std::nullopt,
                      std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    // Everything the child needs is built before the fork: after it, only system calls.
    std::vector<char*> args;
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    args.push_back(nullptr);
    const auto overridden = [&extraEnvironment](const std::string& variable) {
        for (const std::string& extra : extraEnvironment) {
            if (variable.starts_with(extra.substr(0, extra.find('=') + 1)))
                return true;
        }
        return false;
    };
    std::vector<char*> environment;
    for (char** variable = environ; *variable != nullptr; ++variable) {
        if (!overridden(*variable))
            environment.push_back(*variable);
    }
    for (const std::string& variable : extraEnvironment)
        environment.push_back(const_cast<char*>(variable.c_str()));
    environment.push_back(nullptr);
    int out[2];
    int err[2];
    // Close-on-exec: the program gets the pipes as its standard output and error only.
    if (::pipe2(out, O_CLOEXEC) != 0 || ::pipe2(err, O_CLOEXEC) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], STDOUT_FILENO);
        ::dup2(err[1], STDERR_FILENO);
        ::close(out[0]);
        ::close(err[0]);
        if (as)
            becomeInChild(*as);
        ::execve(args[0], args.data(), environment.data());
        ::_exit(127);
    }
    ::close(out[1]);
    ::close(err[1]);
    Ended ended;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    pollfd reading[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* into[2] = {&ended.out, &ended.err};
    int open = 2;
    while (open > 0 && std::chrono::steady_clock::now() < deadline) {
        if (::poll(reading, 2, 100) < 0 && errno != EINTR)
            break;
        for (int i = 0; i < 2; ++i) {
            if (reading[i].fd < 0 || (reading[i].revents & (POLLIN | POLLHUP)) == 0)
                continue;
            char buffer[4096];
            const ssize_t got = ::read(reading[i].fd, buffer, sizeof buffer);
            if (got > 0) {
                into[i]->append(buffer, static_cast<std::size_t>(got));
            } else {
                ::close(reading[i].fd);
                reading[i].fd = -1;
                --open;
            }
        }
    }
    if (open > 0)
        ::kill(child, SIGKILL);
    for (const pollfd& stillOpen : reading) {
        if (stillOpen.fd >= 0)
            ::close(stillOpen.fd);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ended.exited = open == 0 && WIFEXITED(status);
    ended.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return ended;
}

// The program run as a user would run it: as root the test runs it as the unprivileged user,
// from a copy that user may enter, into a folder that user may write.
inline Ended runAsAUser(const std::vector<std::string>& options,
                        const std::vector<std::string>& environment = {})
{
    static const ProgramCopy copy;
    if (!copy.copied())
        return {};
    std::vector<std::string> argv{copy.bytes()};
    argv.insert(argv.end(), options.begin(), options.end());
    std::optional<Identity> as;
    if (::geteuid() == 0)
        as = Identity{kNobodyUid, kNogroupGid};
    return runToEnd(argv, environment, as);
}

// A scratch folder the program may write as that user.
class OpenFolder : public QTemporaryDir {
public:
    OpenFolder() { ::chmod(QFile::encodeName(path()).constData(), 0777); }
};

inline std::string contentsOf(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

inline void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The processes whose parent is pid.
inline std::vector<pid_t> childrenOf(pid_t pid)
{
    std::vector<pid_t> children;
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr)
        return children;
    while (const dirent* entry = ::readdir(proc)) {
        const std::string name = entry->d_name;
        if (name.find_first_not_of("0123456789") != std::string::npos)
            continue;
        std::ifstream stat("/proc/" + name + "/stat");
        std::string line;
        std::getline(stat, line);
        // pid (command) state ppid ...: the command may hold blanks and parentheses.
        const auto afterCommand = line.rfind(')');
        if (afterCommand == std::string::npos)
            continue;
        char state = 0;
        long parent = 0;
        if (std::sscanf(line.c_str() + afterCommand + 1, " %c %ld", &state, &parent) == 2 &&
            parent == pid)
            children.push_back(static_cast<pid_t>(std::stol(name)));
    }
    ::closedir(proc);
    return children;
}

// The value of one field of /proc/<pid>/status ("CapEff", "Uid"...), tabs and all.
inline std::string statusField(pid_t pid, const std::string& field)
{
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.starts_with(field + ":"))
            return line.substr(field.size() + 2);
    }
    return {};
}

inline bool processGone(pid_t pid)
{
    return ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Reads the program's standard error into `printed` until it holds `wanted`, for at most `limit`
// in all: false when the program ended, or went on printing other things, without it.
inline bool readErrorsUntil(QProcess& program, QByteArray& printed, const QByteArray& wanted,
                            std::chrono::milliseconds limit = std::chrono::seconds(20))
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!printed.contains(wanted)) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0 || !program.waitForReadyRead(static_cast<int>(left.count())))
            return false;
        printed += program.readAllStandardError();
    }
    return true;
}

// Starts the program on the offscreen platform with the arguments, and waits until it has
// sampled a frame (it needs --timing among them) or has ended. Gives what it printed so far.
inline QByteArray startUntilSampling(
    QProcess& program, const QString& binary, const QStringList& arguments,
    const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcessEnvironment offscreen = environment;
    offscreen.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(offscreen);
    program.setReadChannel(QProcess::StandardError);
    program.start(binary, arguments);
    QByteArray errors;
    if (!program.waitForStarted(10000))
        return errors;
    readErrorsUntil(program, errors, "frame sampled");
    return errors;
}

} // namespace torvane::testing
