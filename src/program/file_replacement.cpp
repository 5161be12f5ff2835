// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/file_replacement.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace torvane {

namespace {

// Writes a file through a temporary one beside it: the constructor opens the temporary file,
// write() appends to it, and commit() flushes it, closes it and renames it over the path. The
// first failure is kept in errorNumber_, after which write() and commit() return false, and the
// temporary file is removed. The destructor likewise removes one that was not committed.
constexpr mode_t kNewFileMode = 0666; // less the umask, as for any new file
constexpr mode_t kPermissionBits = 07777;
constexpr int kNameAttempts = 100;

} // namespace

FileReplacement::FileReplacement(std::string path)
    : path_(std::move(path))
{
    struct stat target {};
    // Only a regular file hands down its permission bits; otherwise the new file keeps the mode
    // open() gave it.
    const bool replacing = ::stat(path_.c_str(), &target) == 0 && S_ISREG(target.st_mode);
    static unsigned counter = 0;
    for (int attempt = 0; attempt < kNameAttempts && fd_ < 0; ++attempt) {
        // The counter is shared by the whole process: for a.txt in process 812 the names run
        // a.txt.tmp-812-0, then a.txt.tmp-812-1.
        temporaryPath_ =
            path_ + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
        fd_ = ::open(temporaryPath_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, kNewFileMode);
        // Only a taken name is worth another try.
        if (fd_ < 0 && errno != EEXIST)
            break;
    }
    if (fd_ < 0) {
        errorNumber_ = errno;
        // The name last tried is another file's, or none: nothing of it is ours to remove.
        temporaryPath_.clear();
        return;
    }
    // fchmod ignores the umask: under 022, a target of mode 0664 would otherwise come out as 0644.
    if (replacing && ::fchmod(fd_, target.st_mode & kPermissionBits) != 0)
        fail();
}

FileReplacement::~FileReplacement()
{
    discard();
}

bool FileReplacement::write(std::string_view bytes)
{
    if (errorNumber_ != 0)
        return false;
    if (const int error = writeAll(fd_, bytes); error != 0)
        return fail(error);
    return true;
}

bool FileReplacement::commit()
{
    if (errorNumber_ != 0)
        return false;
    // A full disk may show only when the data reach it.
    if (::fsync(fd_) != 0)
        return fail();
    // Forgotten before the close, so that discard() cannot close the same number twice.
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        // Saved first, since the unlink in discard() may change errno.
        errorNumber_ = errno;
        discard();
        return false;
    }
    if (::rename(temporaryPath_.c_str(), path_.c_str()) != 0) {
        errorNumber_ = errno;
        discard();
        return false;
    }
    // The name is gone after the rename; clearing it leaves discard() nothing to unlink.
    temporaryPath_.clear();
    return true;
}

bool FileReplacement::fail(int error)
{
    errorNumber_ = error;
    discard();
    return false;
}

void FileReplacement::discard()
{
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporaryPath_.empty()) {
        ::unlink(temporaryPath_.c_str());
        temporaryPath_.clear();
    }
}

int writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno != EINTR)
                return errno;
            continue;
        }
        // A write may take only part: 4 of 10 bytes leaves 6 for the next turn.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

std::string raisonEnFrancais(int errorNumber)
{
    switch (errorNumber) {
    case EACCES:
    case EPERM:
        return "permission refusée";
    case ENOSPC:
        return "plus de place sur le disque";
    case EDQUOT:
        return "quota de disque dépassé";
    case ENOENT:
        return "le dossier n'existe pas";
    case ENOTDIR:
        return "un élément du chemin n'est pas un dossier";
    case EISDIR:
        return "un dossier porte ce nom";
    case EROFS:
        return "le disque est en lecture seule";
    case ENAMETOOLONG:
        return "le nom est trop long";
    case EFBIG:
        return "le fichier est trop grand";
    case EIO:
        return "erreur d'entrée-sortie sur le disque";
    default:
        return "erreur système " + std::to_string(errorNumber);
    }
}

} // namespace torvane
