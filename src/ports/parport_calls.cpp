// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/parport_calls.h"

#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <sys/ioctl.h>
#include <unistd.h>
#include <utility>

namespace torvane {

namespace {

int resultOrError(int result)
{
    return result < 0 ? -errno : result;
}

class SystemParportCalls final : public ParportCalls {
public:
    SystemParportCalls() = default;
    explicit SystemParportCalls(PathLookupIdentity lookingUpAs)
        : lookingUpAs_(std::move(lookingUpAs))
    {}

    int openPath(const std::string& path) override
    {
        if (lookingUpAs_) {
            return openPathAs(path, *lookingUpAs_);
        }
        return resultOrError(::open(path.c_str(), O_PATH | O_CLOEXEC));
    }

    int reopenReadWrite(int pathDescriptor) override
    {
        // The descriptor's own entry under /proc reaches the very inode that was checked, even if
        // the path has been replaced since.
        const std::string self = "/proc/self/fd/" + std::to_string(pathDescriptor);
        return resultOrError(::open(self.c_str(), O_RDWR | O_CLOEXEC | O_NOCTTY));
    }

    int fileStatus(int descriptor, struct stat& status) override
    {
        return resultOrError(::fstat(descriptor, &status));
    }

    int control(int descriptor, unsigned long request, unsigned char* byte) override
    {
        return resultOrError(byte == nullptr ? ::ioctl(descriptor, request)
                                             : ::ioctl(descriptor, request, byte));
    }

    int close(int descriptor) override { return resultOrError(::close(descriptor)); }

private:
    std::optional<PathLookupIdentity> lookingUpAs_;
};

} // namespace

ParportCalls& ParportCalls::system()
{
    static SystemParportCalls calls;
    return calls;
}

std::unique_ptr<ParportCalls> ParportCalls::systemLookingUpAs(PathLookupIdentity user)
{
    return std::make_unique<SystemParportCalls>(std::move(user));
}

} // namespace torvane
