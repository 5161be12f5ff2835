// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Starting the real program as a user or the system would, and looking at it from outside.
#include "support/file_bytes.h"
#include "support/run_to_end.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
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

// The program run as a user would run it: as root the test runs it as the unprivileged user,
// from a copy that user may enter, into a folder that user may write.
inline Ended runAsAUser(const std::vector<std::string>& options,
                        const std::vector<std::string>& environment = {})
{
    static const ProgramCopy copy;
    if (!copy.copied()) {
        return {};
    }
    std::vector<std::string> argv{copy.bytes()};
    argv.insert(argv.end(), options.begin(), options.end());
    std::optional<Identity> as;
    if (::geteuid() == 0) {
        as = Identity{kNobodyUid, kNogroupGid};
    }
    return runToEnd(argv, environment, as);
}

// A scratch folder the program may write as that user.
class OpenFolder : public QTemporaryDir {
public:
    OpenFolder() { ::chmod(QFile::encodeName(path()).constData(), 0777); }

    // The path of the folder's file of that name, as the program is given it.
    std::string file(const char* name) const { return filePath(name).toStdString(); }
};

inline void writeFile(const std::string& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// The processes whose parent is pid.
inline std::vector<pid_t> childrenOf(pid_t pid)
{
    std::vector<pid_t> children;
    DIR* proc = ::opendir("/proc");
    if (proc == nullptr) {
        return children;
    }
    while (const dirent* entry = ::readdir(proc)) {
        const std::string name = entry->d_name;
        if (name.find_first_not_of("0123456789") != std::string::npos) {
            continue;
        }
        std::ifstream stat("/proc/" + name + "/stat");
        std::string line;
        std::getline(stat, line);
        // pid (command) state ppid ...: the command may hold blanks and parentheses.
        const auto afterCommand = line.rfind(')');
        if (afterCommand == std::string::npos) {
            continue;
        }
        char state = 0;
        long parent = 0;
        if (std::sscanf(line.c_str() + afterCommand + 1, " %c %ld", &state, &parent) == 2 &&
            parent == pid) {
            children.push_back(static_cast<pid_t>(std::stol(name)));
        }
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
        if (line.starts_with(field + ":")) {
            return line.substr(field.size() + 2);
        }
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
        if (left.count() <= 0 || !program.waitForReadyRead(static_cast<int>(left.count()))) {
            return false;
        }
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
    if (!program.waitForStarted(10000)) {
        return errors;
    }
    readErrorsUntil(program, errors, "frame sampled");
    return errors;
}

} // namespace torvane::testing
