// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <sys/stat.h>

namespace torvane {

// What a name given to be written stands for, which decides how it is written: a regular file (or
// none yet) is replaced whole, a device, a FIFO or a socket is written in place as a shell
// redirection would, and the program's own descriptors named as /dev/stdout, /dev/stderr,
// /dev/fd/N or /proc/self/fd/N are written as they stand. The kernel follows the name's symbolic
// links, as it does for a shell's redirection, so that its rules for links planted in sticky
// folders (fs.protected_symlinks) refuse what they refuse to the shell, with the same reason.
struct WriteTarget {
    enum class Kind {
        NewFile,     // nothing has the name yet; its folder may still be missing
        RegularFile, // status holds what it is now
        Stream,      // a character device or a FIFO; status holds which
        Socket,
        Descriptor, // one of the program's own, in `descriptor`
    };
    Kind kind = Kind::NewFile;
    // The name as the kernel resolved it, every symbolic link followed, or the one given where
    // nothing has it yet.
    std::string path;
    struct stat status {};
    int descriptor = -1;
    // Not 0: the name is refused, and nothing must be written. EISDIR: a folder; ENOTSUP: a block
    // device (a disk is never written over); ENOLINK: a symbolic link that leads to no file;
    // otherwise the system's reason (EACCES for a link the kernel will not follow, ELOOP for links
    // that lead to each other).
    int errorNumber = 0;
};

WriteTarget findWriteTarget(const std::string& path);

} // namespace torvane
