// SPDX-License-Identifier: GPL-3.0-or-later
#include "system/write_target.h"

#include "core/text/plain_number.h"

#include <array>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <unistd.h>

namespace torvane {

namespace {

std::optional<int> descriptorNumber(std::string_view digits)
{
    const std::optional<int> number = plainNumber<int>(digits);
    if (number && *number < 0) {
        return std::nullopt;
    }
    return number;
}

// The names by which a program reaches its own descriptors. Opened by name, a descriptor on a
// regular file would start again at its beginning and forget its appending; written as it stands,
// it goes on where the shell left it, as "--capture -" does.
std::optional<int> ownDescriptorNamed(std::string_view path)
{
    if (path == "/dev/stdout") {
        return STDOUT_FILENO;
    }
    if (path == "/dev/stderr") {
        return STDERR_FILENO;
    }
    const std::string ownProcess = "/proc/" + std::to_string(::getpid()) + "/fd/";
    for (const std::string_view folder :
         {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/"),
          std::string_view("/proc/thread-self/fd/"), std::string_view(ownProcess)}) {
        if (path.starts_with(folder)) {
            return descriptorNumber(path.substr(folder.size()));
        }
    }
    return std::nullopt;
}

// Where the kernel found the file open on fd: the name with no link left in it.
std::optional<std::string> nameOfOpened(int fd)
{
    std::array<char, PATH_MAX> text{};
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t length = ::readlink(link.c_str(), text.data(), text.size());
    if (length < 0 || static_cast<std::size_t>(length) == text.size()) {
        return std::nullopt;
    }
    return std::string(text.data(), static_cast<std::size_t>(length));
}

bool isSymbolicLink(const std::string& path)
{
    struct stat status {};
    return ::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
}

WriteTarget refused(WriteTarget target, int errorNumber)
{
    target.errorNumber = errorNumber;
    return target;
}

} // namespace

WriteTarget findWriteTarget(const std::string& path)
{
    WriteTarget target;
    target.path = path;
    if (const auto descriptor = ownDescriptorNamed(path)) {
        target.kind = WriteTarget::Kind::Descriptor;
        target.descriptor = *descriptor;
        if (::fstat(*descriptor, &target.status) != 0) {
            return refused(target, errno);
        }
        if (S_ISDIR(target.status.st_mode)) {
            return refused(target, EISDIR);
        }
        if (S_ISBLK(target.status.st_mode)) {
            return refused(target, ENOTSUP);
        }
        return target;
    }
    // A look that opens nothing for reading or writing: a FIFO is not waited for, and a device
    // is not woken.
    const int found = ::open(path.c_str(), O_PATH | O_CLOEXEC);
    if (found < 0) {
        if (errno != ENOENT) {
            return refused(target, errno);
        }
        // A link that leads nowhere is refused rather than made to lead to a new file: the user
        // named the link, not the file it should have led to.
        return isSymbolicLink(path) ? refused(target, ENOLINK) : target;
    }
    const bool statusRead = ::fstat(found, &target.status) == 0;
    const int statusError = errno;
    const std::optional<std::string> resolved = nameOfOpened(found);
    ::close(found);
    if (!statusRead) {
        return refused(target, statusError);
    }
    if (resolved) {
        target.path = *resolved;
    } else if (isSymbolicLink(path)) {
        return refused(target, ENOENT); // without /proc, where a link leads cannot be told
    }
    switch (target.status.st_mode & S_IFMT) {
    case S_IFREG:
        target.kind = WriteTarget::Kind::RegularFile;
        return target;
    case S_IFCHR:
    case S_IFIFO:
        target.kind = WriteTarget::Kind::Stream;
        return target;
    case S_IFSOCK:
        target.kind = WriteTarget::Kind::Socket;
        return target;
    case S_IFDIR:
        return refused(target, EISDIR);
    default: // a block device
        return refused(target, ENOTSUP);
    }
}

} // namespace torvane
