// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "ports/parport_calls.h"

#include <cerrno>
#include <cstdint>
#include <linux/ppdev.h>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <sys/ioctl.h>
#include <sys/sysmacros.h>
#include <vector>

namespace torvane::testing {

// A ppdev device scripted in place of the system calls: it logs every call by name, answers the
// status reads with a fixed byte, keeps track of the descriptors it handed out, and fails the
// calls it is told to fail, with the errno given.
class ScriptedParport final : public ParportCalls {
public:
    // Fails the at-th call (from 1) of that name ("openPath", "reopenReadWrite", "fileStatus",
    // "close", or a request: "PPEXCL", "PPCLAIM", "PPRELEASE", "PPWDATA", "PPRSTATUS"). The name
    // is one of these literals, so a view: GCC 12 at -O3 takes an owned string in a table of
    // cases for uninitialised, in the cleanup it plans for a throw half-way through the table.
    struct Failure {
        std::string_view call;
        long at;
        int error;
    };

    mode_t mode = S_IFCHR | 0660;  // what the path names: a character device
    dev_t device = makedev(99, 0); // of the ppdev driver, port 0
    std::uint8_t status = 0x00;    // every status read
    std::vector<Failure> failures;
    std::vector<std::string> calls;    // every call but the data writes and status reads
    std::vector<std::string> accesses; // the data writes ("W 0x80") and status reads ("R")
    std::set<int> open;                // the descriptors handed out and not closed

    int openPath(const std::string& path) override
    {
        return descriptor("openPath " + path, "openPath");
    }
    int reopenReadWrite(int pathDescriptor) override
    {
        if (!open.contains(pathDescriptor)) {
            return -EBADF;
        }
        return descriptor("reopenReadWrite " + std::to_string(pathDescriptor), "reopenReadWrite");
    }
    int fileStatus(int fd, struct stat& info) override
    {
        calls.push_back("fileStatus " + std::to_string(fd));
        if (const int error = failing("fileStatus")) {
            return -error;
        }
        info = {};
        info.st_mode = mode;
        info.st_rdev = device;
        return 0;
    }
    int control(int fd, unsigned long request, unsigned char* byte) override
    {
        const std::string name = requestName(request);
        if (request == PPWDATA) {
            accesses.push_back("W " + hex(*byte));
        } else if (request == PPRSTATUS) {
            accesses.push_back("R");
        } else {
            calls.push_back(name + " " + std::to_string(fd));
        }
        if (!open.contains(fd)) {
            return -EBADF;
        }
        if (const int error = failing(name)) {
            return -error;
        }
        if (request == PPRSTATUS) {
            *byte = status;
        }
        return 0;
    }
    int close(int fd) override
    {
        calls.push_back("close " + std::to_string(fd));
        return open.erase(fd) == 1 ? 0 : -EBADF;
    }

private:
    static std::string requestName(unsigned long request)
    {
        switch (request) {
        case PPEXCL:
            return "PPEXCL";
        case PPCLAIM:
            return "PPCLAIM";
        case PPRELEASE:
            return "PPRELEASE";
        case PPWDATA:
            return "PPWDATA";
        case PPRSTATUS:
            return "PPRSTATUS";
        default:
            return "request " + std::to_string(request);
        }
    }
    static std::string hex(unsigned char value)
    {
        static constexpr char kDigits[] = "0123456789abcdef";
        return std::string("0x") + kDigits[value >> 4] + kDigits[value & 0xf];
    }

    int descriptor(const std::string& logged, const std::string& name)
    {
        calls.push_back(logged);
        if (const int error = failing(name)) {
            return -error;
        }
        const int fd = next_++;
        open.insert(fd);
        return fd;
    }
    // The errno this call of that name fails with, or 0.
    int failing(const std::string& name)
    {
        const long count = ++counts_[name];
        for (const Failure& failure : failures) {
            if (failure.call == name && failure.at == count) {
                return failure.error;
            }
        }
        return 0;
    }

    int next_ = 3;
    std::map<std::string, long> counts_;
};

} // namespace torvane::testing
