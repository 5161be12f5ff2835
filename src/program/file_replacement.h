// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cerrno>
#include <chrono>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

namespace torvane {

// How long writing to a FIFO, a device or a socket may keep the program waiting.
enum class Waiting {
    // As a shell redirection: opening a FIFO waits for its reader, a write for the reader to
    // make room, however long it takes. For a program without a window, which a stop signal ends.
    AsAShell,
    // A window must go on answering: a FIFO without a reader is refused at once (ENXIO), and a
    // reader or device that takes no bytes for kLongestStall is given up (ETIMEDOUT).
    Bounded,
};
inline constexpr std::chrono::milliseconds kLongestStall{3000};

// Writes a file whole or not at all, by what the name stands for (its symbolic links followed,
// so that the file a link leads to is replaced and the link stays a link):
// - a regular file, or none yet: the bytes go to a new file in the same folder, unnamed where the
//   file system offers one (a program killed meanwhile leaves nothing), else named
//   "torvane-unfinished-PID-N.tmp"; it replaces the target by a rename only once everything is
//   written and flushed to the disk. Whatever fails, the target is left as it was and the new file
//   removed. A new target gets the permissions of any new file (the umask applies); a replaced one
//   keeps its own. In a folder the user may not write, a file he may write is written over in
//   place, once all of its bytes are in memory: no new file can be made there.
// - a character device, a FIFO or a socket: written in place, as a shell redirection would,
//   nothing created, truncated or renamed. The program's own descriptors named /dev/stdout,
//   /dev/stderr, /dev/fd/N, /proc/self/fd/N are written where they stand.
// - a block device, a folder, a link that leads to no file: refused, nothing written (the error
//   numbers are those of WriteTarget).
// EEXIST tells that something else took the name while it was written, or that every new name
// beside it is taken.
class FileReplacement {
public:
    explicit FileReplacement(std::string path, Waiting waiting = Waiting::AsAShell);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Each returns false once anything has failed; errorNumber() then tells why.
    bool write(std::string_view bytes);
    bool commit();

    int errorNumber() const { return errorNumber_; }
    const std::string& path() const { return path_; }

private:
    enum class Way { Replacing, InPlaceFromMemory, InPlace };

    void openTemporary(bool replacing, mode_t mode);
    void openInPlaceFromMemory();
    void openStream(const struct stat& seen);
    void connectSocket();
    // Makes a new name with make (a descriptor or 0, else -1 and errno): 0, or the error number.
    int nameTemporary(int (*make)(FileReplacement&, const char* name));
    bool fail(int error = errno); // notes the error, removes the new file; false
    void discard();

    std::string path_;
    Waiting waiting_;
    Way way_ = Way::Replacing;
    std::string resolved_; // the path with its links followed
    int folder_ = -1;      // Replacing, InPlaceFromMemory: the folder of the file, and its name
    std::string name_;
    int fd_ = -1;
    std::string temporaryName_; // while the new file has a name in folder_
    std::string memory_;        // InPlaceFromMemory: everything, until the commit
    int errorNumber_ = 0;
};

// The whole of bytes written to path as FileReplacement writes them: 0, or the error number.
int replaceFile(const std::string& path, std::string_view bytes,
                Waiting waiting = Waiting::AsAShell);

// Writes all of bytes to the descriptor, again after a signal or a partial write: 0, or the
// system's error number.
int writeAll(int fd, std::string_view bytes);

} // namespace torvane
