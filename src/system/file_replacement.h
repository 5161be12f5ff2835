// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cerrno>
#include <chrono>
#include <optional>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <sys/types.h>

namespace torvane {

// How long writing to a FIFO, a device or a socket may keep the program waiting.
enum class Waiting {
    // As a shell redirection: opening a FIFO waits for its reader, a write for the reader to
    // make room, however long it takes. For a program without a window, which a stop signal ends
    // (it interrupts the wait: the opening or the write then fails with EINTR).
    AsAShell,
    // A window must go on answering: a FIFO without a reader is refused at once (ENXIO), and a
    // reader or device that takes no bytes for kLongestStall is given up (ETIMEDOUT).
    Bounded,
};
inline constexpr std::chrono::milliseconds kLongestStall{3000};

// How the bytes of a regular file come, which decides what a file that cannot be replaced gets.
enum class Growth {
    // All of them before the commit, as many as memory holds: written over in place at the
    // commit, their room on the disk reserved first, so that a full disk changes nothing.
    Whole,
    // As many as may come, until the commit: written in place as they come, so that memory stays
    // flat.
    Unbounded,
    // Each write a line or a frame that a reader following the file sees as it comes: a regular
    // file is always written in place, never replaced.
    LineByLine,
};

// Writes a file by what its name stands for, its symbolic links followed by the kernel as for a
// shell's redirection (the file a link leads to is written and the link stays a link), and every
// name the shell's ">" refuses refused with the shell's reason (fs.protected_symlinks,
// protected_regular and protected_fifos included), nothing written:
// - a regular file, or none yet: the bytes go to a new file in the same folder, unnamed where the
//   file system offers one (a program killed meanwhile leaves nothing), else named
//   "torvane-unfinished-PID-N.tmp"; it replaces the target by a rename only once everything is
//   written and flushed to the disk. Whatever fails, the target is left as it was and the new file
//   removed. A new target gets the permissions of any new file (the umask applies); a replaced one
//   keeps its own.
// - where no new file can be made (a folder the user may not write), where the file belongs to
//   another user (the new one could not be given its owner), and always for LineByLine: the file
//   is written over in place, as Growth says. In place, a file is emptied only when the first
//   bytes are ready, and a new one made only then; a write that fails takes back what it wrote of
//   itself, so that the file ends with the last whole write.
// - a character device, a FIFO or a socket: written in place, as a shell redirection would,
//   nothing created, truncated or renamed. The program's own descriptors named /dev/stdout,
//   /dev/stderr, /dev/fd/N, /proc/self/fd/N are written where they stand.
// - a block device, a folder, a link that leads to no file: refused, nothing written (the error
//   numbers are those of WriteTarget).
// A replacement that is never committed leaves the target as it was.
// EEXIST tells that something else took the name while it was written, or that every new name
// beside it is taken.
class FileReplacement {
public:
    explicit FileReplacement(std::string path, Waiting waiting = Waiting::AsAShell,
                             Growth growth = Growth::Whole);
    ~FileReplacement();
    FileReplacement(const FileReplacement&) = delete;
    FileReplacement& operator=(const FileReplacement&) = delete;

    // Each returns false once anything has failed; errorNumber() then tells why.
    bool write(std::string_view bytes);
    bool commit();

    int errorNumber() const { return errorNumber_; }
    const std::string& path() const { return path_; }

private:
    enum class Way {
        Replacing,         // a new file, renamed over the target at the commit
        InPlaceFromMemory, // Whole: the bytes kept until the commit
        InPlaceGrowing,    // Unbounded, LineByLine: the file emptied, or made, at the first write
        Stream,            // a device, a FIFO, a socket, a descriptor of the program's own
    };

    void openRegular(const struct stat& seen);
    void openNew();
    // The new file beside the target, with the mode given to keep, or that of any new file: 0,
    // or the error number.
    int openTemporary(std::optional<mode_t> keptMode);
    void writeInPlace(int fd);
    void openStream(const struct stat& seen);
    void connectSocket();
    bool openFolderOf(const std::string& path);
    // Opens the existing file as a shell's ">" would, without emptying it: the kernel applies
    // its rules for files planted in sticky folders. The descriptor, or -1 with the error noted.
    int openAsAShell(const struct stat& seen, int extraFlags);
    bool startGrowing();
    bool writeGrowing(std::string_view bytes);
    bool commitFromMemory();
    // Makes a new name with make (a descriptor or 0, else -1 and errno): 0, or the error number.
    int nameTemporary(int (*make)(FileReplacement&, const char* name));
    bool fail(int error = errno); // notes the error, removes the new file; false
    void discard();

    std::string path_;
    Waiting waiting_;
    Growth growth_;
    Way way_ = Way::Replacing;
    std::string resolved_; // the path as the kernel resolved it
    int folder_ = -1;      // regular files: the folder of the file, and its name
    std::string name_;
    int fd_ = -1;
    std::string temporaryName_; // while the new file has a name in folder_
    std::string memory_;        // InPlaceFromMemory: everything, until the commit
    bool started_ = false;      // InPlaceGrowing: the file emptied or made
    off_t end_ = 0;             // InPlaceGrowing: where the last whole write ended
    int errorNumber_ = 0;
};

// The whole of bytes written to path as FileReplacement writes them: 0, or the error number.
int replaceFile(const std::string& path, std::string_view bytes,
                Waiting waiting = Waiting::AsAShell);

// Writes all of bytes to the descriptor, again after a signal or a partial write: 0, or the
// system's error number.
int writeAll(int fd, std::string_view bytes);

} // namespace torvane
