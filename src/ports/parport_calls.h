// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ports/path_lookup.h"

#include <memory>
#include <string>
#include <sys/stat.h>

namespace torvane {

// The system calls through which the ppdev backend reaches its device, so that tests can script
// the device. Each returns what the C library's call returns when it succeeds, and minus errno
// when it fails.
class ParportCalls {
public:
    virtual ~ParportCalls() = default;

    // open(path, O_PATH | O_CLOEXEC): names the file without opening the device behind it.
    virtual int openPath(const std::string& path) = 0;
    // Opens the file that pathDescriptor names, read-write, close-on-exec, never as a terminal.
    virtual int reopenReadWrite(int pathDescriptor) = 0;
    virtual int fileStatus(int descriptor, struct stat& status) = 0; // fstat
    // ioctl with a one-byte argument, or none when byte is null.
    virtual int control(int descriptor, unsigned long request, unsigned char* byte) = 0;
    virtual int close(int descriptor) = 0;

    // The real calls.
    static ParportCalls& system();
    // The real calls, the path looked up with the user's file-system identity (openPathAs): a
    // program started as root through sudo, pkexec or doas refuses a path in a folder the user
    // may not search the same way whether a file stands there or not. The device is opened and
    // controlled with the process's own rights.
    static std::unique_ptr<ParportCalls> systemLookingUpAs(PathLookupIdentity user);

protected:
    ParportCalls() = default;
    ParportCalls(const ParportCalls&) = default;
    ParportCalls& operator=(const ParportCalls&) = default;
};

} // namespace torvane
