// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cerrno>
#include <string>
#include <string_view>

namespace torvane {

// Writes a file whole or not at all: the bytes go to a new file beside the target, in the same
// folder, which replaces the target by a rename only once everything is written and flushed to
// the disk. Whatever fails (no permission, a full disk, a folder that has gone), the target is
// left as it was and the new file is removed. A new target gets the permissions of any new file
// (the umask applies); a replaced one keeps its own.
class FileReplacement {
public:
    explicit FileReplacement(std::string path);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Each returns false once anything has failed; errorNumber() then tells why.
    bool write(std::string_view bytes);
    bool commit();

    int errorNumber() const { return errorNumber_; }
    const std::string& path() const { return path_; }

private:
    bool fail(int error = errno); // notes the error, removes the new file; false
    void discard();

    std::string path_;
    std::string temporaryPath_;
    int fd_ = -1;
    int errorNumber_ = 0;
};

// Writes all of bytes to the descriptor, again after a signal or a partial write: 0, or the
// system's error number.
int writeAll(int fd, std::string_view bytes);

// Why a file could not be written, in French, from the system's error number: "permission
// refusée", "plus de place sur le disque"...
std::string raisonEnFrancais(int errorNumber);

} // namespace torvane
