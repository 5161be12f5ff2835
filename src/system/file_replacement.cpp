// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/file_replacement.h"

#include "system/write_target.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace torvane {

namespace {

constexpr mode_t kNewFileMode = 0666; // less the umask, as for any new file
constexpr mode_t kPermissionBits = 07777;
constexpr int kNameAttempts = 100;

// The folder of a path and the name in it.
std::pair<std::string, std::string> folderAndName(const std::string& path)
{
    const auto slash = path.rfind('/');
    if (slash == std::string::npos) {
        return {".", path};
    }
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

bool sameFile(int fd, const struct stat& seen)
{
    struct stat opened {};
    return ::fstat(fd, &opened) == 0 && (opened.st_mode & S_IFMT) == (seen.st_mode & S_IFMT) &&
           opened.st_dev == seen.st_dev && opened.st_ino == seen.st_ino;
}

// Writes all of bytes, waiting at most kLongestStall each time the other end takes nothing. A
// chunk no larger than PIPE_BUF, once poll() says there is room, goes at once even on a blocking
// descriptor shared with others (whose blocking mode is not ours to change).
int writeWithin(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        pollfd room{fd, POLLOUT, 0};
        const int ready = ::poll(&room, 1, static_cast<int>(kLongestStall.count()));
        if (ready < 0 && errno != EINTR) {
            return errno;
        }
        if (ready == 0) {
            return ETIMEDOUT;
        }
        const ssize_t written =
            ::write(fd, bytes.data(), std::min<std::size_t>(bytes.size(), PIPE_BUF));
        if (written < 0) {
            if (errno != EINTR && errno != EAGAIN) {
                return errno;
            }
            continue;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

} // namespace

FileReplacement::FileReplacement(std::string path, Waiting waiting, Growth growth)
    : path_(std::move(path))
    , waiting_(waiting)
    , growth_(growth)
{
    const WriteTarget target = findWriteTarget(path_);
    resolved_ = target.path;
    if (target.errorNumber != 0) {
        errorNumber_ = target.errorNumber;
        return;
    }
    switch (target.kind) {
    case WriteTarget::Kind::NewFile:
        openNew();
        break;
    case WriteTarget::Kind::RegularFile:
        openRegular(target.status);
        break;
    case WriteTarget::Kind::Stream:
        openStream(target.status);
        break;
    case WriteTarget::Kind::Socket:
        connectSocket();
        break;
    case WriteTarget::Kind::Descriptor:
        way_ = Way::Stream;
        fd_ = ::fcntl(target.descriptor, F_DUPFD_CLOEXEC, 0);
        if (fd_ < 0) {
            fail();
        }
        break;
    }
}

FileReplacement::~FileReplacement()
{
    discard();
    if (folder_ >= 0) {
        ::close(folder_);
    }
}

bool FileReplacement::openFolderOf(const std::string& path)
{
    auto [folder, name] = folderAndName(path);
    if (name.empty()) {
        return fail(EISDIR);
    }
    name_ = std::move(name);
    folder_ = ::open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    return folder_ >= 0 || fail();
}

void FileReplacement::openNew()
{
    if (!openFolderOf(resolved_)) {
        return;
    }
    if (growth_ == Growth::LineByLine) {
        // Made with its first line; whether it can be is known now.
        way_ = Way::InPlaceGrowing;
        if (::faccessat(folder_, ".", W_OK | X_OK, AT_EACCESS) != 0) {
            fail();
        }
        return;
    }
    if (const int error = openTemporary(std::nullopt); error != 0) {
        fail(error);
    }
}

void FileReplacement::openRegular(const struct stat& seen)
{
    if (!openFolderOf(resolved_)) {
        return;
    }
    const int inPlace = openAsAShell(seen, O_NONBLOCK);
    if (inPlace < 0) {
        return;
    }
    // A new file would be the program's, not the old one's owner's.
    if (growth_ == Growth::LineByLine || seen.st_uid != ::geteuid()) {
        writeInPlace(inPlace);
        return;
    }
    const int error = openTemporary(seen.st_mode & kPermissionBits);
    if (error == EACCES || error == EPERM) {
        // No new file can be made in the folder.
        writeInPlace(inPlace);
        return;
    }
    ::close(inPlace);
    if (error != 0) {
        fail(error);
    }
}

int FileReplacement::openAsAShell(const struct stat& seen, int extraFlags)
{
    // O_CREAT is what makes the kernel apply its rules on files planted in sticky folders; the
    // file is there, so nothing is made (it is checked to be the one seen).
    const int fd =
        ::openat(folder_, name_.c_str(),
                 O_WRONLY | O_CREAT | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC | extraFlags, kNewFileMode);
    if (fd < 0) {
        fail();
        return -1;
    }
    if (!sameFile(fd, seen)) {
        ::close(fd);
        fail(EEXIST); // something else took the name between the look and the opening
        return -1;
    }
    return fd;
}

void FileReplacement::writeInPlace(int fd)
{
    way_ = growth_ == Growth::Whole ? Way::InPlaceFromMemory : Way::InPlaceGrowing;
    fd_ = fd;
}

int FileReplacement::openTemporary(std::optional<mode_t> keptMode)
{
    // Unnamed, it needs no room in the name (which may already be as long as names go) and
    // leaves nothing behind if the program is killed.
    fd_ = ::openat(folder_, ".", O_TMPFILE | O_WRONLY | O_CLOEXEC, kNewFileMode);
    int error = fd_ < 0 ? errno : 0;
    if (error == EOPNOTSUPP || error == EISDIR || error == EINVAL) {
        error = nameTemporary([](FileReplacement& self, const char* temporary) {
            self.fd_ = ::openat(self.folder_, temporary,
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, kNewFileMode);
            return self.fd_;
        });
    }
    if (error == 0 && keptMode && ::fchmod(fd_, *keptMode) != 0) {
        error = errno;
    }
    if (error != 0) {
        discard();
    }
    return error;
}

void FileReplacement::openStream(const struct stat& seen)
{
    way_ = Way::Stream;
    if (openFolderOf(resolved_)) {
        fd_ = openAsAShell(seen, waiting_ == Waiting::Bounded ? O_NONBLOCK : 0);
    }
}

void FileReplacement::connectSocket()
{
    way_ = Way::Stream;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // A name longer than a socket address holds is reached through its descriptor.
    int named = -1;
    std::string name = resolved_;
    if (name.size() >= sizeof address.sun_path) {
        named = ::open(resolved_.c_str(), O_PATH | O_CLOEXEC);
        if (named < 0) {
            fail();
            return;
        }
        name = "/proc/self/fd/" + std::to_string(named);
    }
    std::memcpy(address.sun_path, name.c_str(), name.size() + 1);
    const int type =
        SOCK_STREAM | SOCK_CLOEXEC | (waiting_ == Waiting::Bounded ? SOCK_NONBLOCK : 0);
    fd_ = ::socket(AF_UNIX, type, 0);
    if (fd_ < 0 ||
        ::connect(fd_, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0) {
        fail();
    }
    if (named >= 0) {
        ::close(named);
    }
}

int FileReplacement::nameTemporary(int (*make)(FileReplacement&, const char* name))
{
    static unsigned counter = 0;
    for (int attempt = 0; attempt < kNameAttempts; ++attempt) {
        // Short, whatever the length of the target's name, and saying whose and what it is.
        std::string name = "torvane-unfinished-" + std::to_string(::getpid()) + "-" +
                           std::to_string(counter++) + ".tmp";
        if (make(*this, name.c_str()) >= 0) {
            temporaryName_ = std::move(name);
            return 0;
        }
        if (errno != EEXIST) {
            break;
        }
    }
    // The name last tried is another file's, or none: nothing of it is ours to remove.
    return errno;
}

bool FileReplacement::write(std::string_view bytes)
{
    if (errorNumber_ != 0) {
        return false;
    }
    switch (way_) {
    case Way::InPlaceFromMemory:
        memory_.append(bytes);
        return true;
    case Way::InPlaceGrowing:
        return writeGrowing(bytes);
    case Way::Stream:
        if (waiting_ == Waiting::Bounded) {
            const int error = writeWithin(fd_, bytes);
            return error == 0 || fail(error);
        }
        break;
    case Way::Replacing:
        break;
    }
    const int error = writeAll(fd_, bytes);
    return error == 0 || fail(error);
}

bool FileReplacement::startGrowing()
{
    started_ = true;
    if (fd_ >= 0) {
        return ::ftruncate(fd_, 0) == 0 || fail();
    }
    // Something that took the name since it was looked at is not written over.
    fd_ = ::openat(folder_, name_.c_str(),
                   O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, kNewFileMode);
    return fd_ >= 0 || fail();
}

bool FileReplacement::writeGrowing(std::string_view bytes)
{
    if (!started_ && !startGrowing()) {
        return false;
    }
    if (const int error = writeAll(fd_, bytes); error != 0) {
        // What went of this write is taken back: the file ends with the last whole one.
        if (::ftruncate(fd_, end_) == 0) {
            ::lseek(fd_, end_, SEEK_SET);
        }
        return fail(error);
    }
    end_ += static_cast<off_t>(bytes.size());
    return true;
}

bool FileReplacement::commitFromMemory()
{
    struct stat before {};
    if (::fstat(fd_, &before) != 0) {
        return fail();
    }
    // The room first: a full disk then leaves the file as it was. A file system that cannot
    // reserve room is written all the same, as a shell would write it.
    const auto size = static_cast<off_t>(memory_.size());
    const int reserved = ::posix_fallocate(fd_, 0, size);
    if (reserved != 0 && reserved != EOPNOTSUPP && reserved != EINVAL) {
        // What the reservation may have added at the end goes; the reason told is the
        // reservation's.
        [[maybe_unused]] const int cut = ::ftruncate(fd_, before.st_size);
        return fail(reserved);
    }
    if (const int error = writeAll(fd_, memory_); error != 0) {
        return fail(error);
    }
    return ::ftruncate(fd_, size) == 0 || fail();
}

bool FileReplacement::commit()
{
    if (errorNumber_ != 0) {
        return false;
    }
    if (way_ == Way::InPlaceFromMemory && !commitFromMemory()) {
        return false;
    }
    if (way_ == Way::InPlaceGrowing && !started_ && !startGrowing()) {
        return false;
    }
    // A full disk may show only when the data reach it. Devices, FIFOs and sockets keep nothing.
    if (way_ != Way::Stream && ::fsync(fd_) != 0) {
        return fail();
    }
    if (way_ == Way::Replacing && temporaryName_.empty()) {
        // The unnamed file is given a name only now, to be renamed at once.
        const int error = nameTemporary([](FileReplacement& file, const char* temporary) {
            const std::string opened = "/proc/self/fd/" + std::to_string(file.fd_);
            if (::linkat(AT_FDCWD, opened.c_str(), file.folder_, temporary, AT_SYMLINK_FOLLOW) ==
                0) {
                return 0;
            }
            // Without /proc, the descriptor itself (which needs more rights).
            if (errno == ENOENT && ::access("/proc/self/fd", F_OK) != 0) {
                return ::linkat(file.fd_, "", file.folder_, temporary, AT_EMPTY_PATH);
            }
            return -1;
        });
        if (error != 0) {
            return fail(error);
        }
    }
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        return fail();
    }
    if (way_ != Way::Replacing) {
        return true;
    }
    // Whatever took the name since it was looked at, only a regular file is replaced.
    struct stat now {};
    if (::fstatat(folder_, name_.c_str(), &now, AT_SYMLINK_NOFOLLOW) == 0 &&
        !S_ISREG(now.st_mode)) {
        return fail(EEXIST);
    }
    if (::renameat(folder_, temporaryName_.c_str(), folder_, name_.c_str()) != 0) {
        return fail();
    }
    temporaryName_.clear();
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
    if (!temporaryName_.empty()) {
        ::unlinkat(folder_, temporaryName_.c_str(), 0);
        temporaryName_.clear();
    }
}

int replaceFile(const std::string& path, std::string_view bytes, Waiting waiting)
{
    FileReplacement file(path, waiting);
    file.write(bytes);
    file.commit();
    return file.errorNumber();
}

int writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno != EINTR) {
                return errno;
            }
            continue;
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

} // namespace torvane
