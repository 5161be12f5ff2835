// SPDX-License-Identifier: GPL-3.0-or-later
#include "program/standard_descriptors.h"

#include <cerrno>
#include <fcntl.h>
#include <initializer_list>
#include <unistd.h>

namespace torvane {

bool openClosedStandardDescriptors()
{
    for (const int descriptor : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) {
        if (::fcntl(descriptor, F_GETFD) != -1 || errno != EBADF) {
            continue;
        }
        // The lower descriptors are open by now, so open() gives this very number.
        const int opened =
            ::open("/dev/null", descriptor == STDIN_FILENO ? O_RDONLY : O_WRONLY | O_NOCTTY);
        if (opened != descriptor) {
            if (opened >= 0) {
                ::close(opened);
            }
            return false;
        }
    }
    return true;
}

} // namespace torvane
