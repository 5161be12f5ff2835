// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/write_target.h"

#include "core/plain_number.h"

#include <array>
#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <optional>
#include <string_view>
#include <unistd.h>

namespace torvane {

namespace {

// As many links as the kernel itself follows in one name.
constexpr int kMaxLinks = 40;

std::optional<int> descriptorNumber(std::string_view digits)
{
    const std::optional<int> number = plainNumber<int>(digits);
    if (number && *number < 0)
        return std::nullopt;
    return number;
}

// The names by which a program reaches its own descriptors. Opened by name, a descriptor on a
// regular file would start again at its beginning and forget its appending; written as it stands,
// it goes on where the shell left it, as "--capture -" does.
std::optional<int> ownDescriptorNamed(std::string_view path)
{
    if (path == "/dev/stdout")
        return STDOUT_FILENO;
    if (path == "/dev/stderr")
        return STDERR_FILENO;
    const std::string ownProcess = "/proc/" + std::to_string(::getpid()) + "/fd/";
    for (const std::string_view folder :
         {std::string_view("/dev/fd/"), std::string_view("/proc/self/fd/"),
          std::string_view("/proc/thread-self/fd/"), std::string_view(ownProcess)}) {
        if (path.starts_with(folder))
            return descriptorNumber(path.substr(folder.size()));
    }
    return std::nullopt;
}

std::optional<std::string> linkText(const std::string& path)
{
    std::array<char, PATH_MAX> text{};
    const ssize_t length = ::readlink(path.c_str(), text.data(), text.size());
    if (length < 0)
        return std::nullopt;
    if (static_cast<std::size_t>(length) == text.size()) {
        errno = ENAMETOOLONG;
        return std::nullopt;
    }
    return std::string(text.data(), static_cast<std::size_t>(length));
}

// Where a link's text leads, read from the folder that holds the link.
std::string resolvedAgainst(const std::string& linkPath, const std::string& text)
{
    if (text.starts_with('/'))
        return text;
    const auto slash = linkPath.rfind('/');
    return slash == std::string::npos ? text : linkPath.substr(0, slash + 1) + text;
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
    bool followedALink = false;
    for (int links = 0; links <= kMaxLinks; ++links) {
        if (const auto descriptor = ownDescriptorNamed(target.path)) {
            target.kind = WriteTarget::Kind::Descriptor;
            target.descriptor = *descriptor;
            if (::fstat(*descriptor, &target.status) != 0)
                return refused(target, errno);
            if (S_ISDIR(target.status.st_mode))
                return refused(target, EISDIR);
            if (S_ISBLK(target.status.st_mode))
                return refused(target, ENOTSUP);
            return target;
        }
        if (::lstat(target.path.c_str(), &target.status) != 0) {
            if (errno != ENOENT)
                return refused(target, errno);
            // A link that leads nowhere is refused rather than made to lead to a new file: the
            // user named the link, not the file it should have led to.
            if (followedALink)
                return refused(target, ENOLINK);
            target.kind = WriteTarget::Kind::NewFile;
            return target;
        }
        const mode_t type = target.status.st_mode & S_IFMT;
        if (type == S_IFLNK) {
            const auto text = linkText(target.path);
            if (!text)
                return refused(target, errno);
            target.path = resolvedAgainst(target.path, *text);
            followedALink = true;
            continue;
        }
        switch (type) {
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
    return refused(target, ELOOP);
}

} // namespace torvane
