// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The reading end of a FIFO, a pseudo-terminal or a socket, read on a thread of its own while the
// program writes into the other end.
#include <cerrno>
#include <chrono>
#include <poll.h>
#include <string>
#include <sys/socket.h>
#include <thread>
#include <unistd.h>

namespace torvane::testing {

class EndReader {
public:
    // Takes fd: a FIFO opened for reading without blocking, a pseudo-terminal's master, or a
    // listening socket, whose first connection is read. Reads until the writer closes its end
    // (a pseudo-terminal: until every other holder of its terminal has closed it), for at most
    // `limit`.
    explicit EndReader(int fd, std::chrono::milliseconds limit = std::chrono::seconds(20))
        : thread_([this, fd, limit] { read(fd, std::chrono::steady_clock::now() + limit); })
    {}
    ~EndReader()
    {
        if (thread_.joinable()) {
            thread_.join();
        }
    }
    EndReader(const EndReader&) = delete;
    EndReader& operator=(const EndReader&) = delete;

    // Everything read, once the writer has closed or the limit has passed.
    const std::string& bytes()
    {
        if (thread_.joinable()) {
            thread_.join();
        }
        return bytes_;
    }
    // Whether the writer closed its end before the limit.
    bool ended()
    {
        bytes();
        return ended_;
    }

private:
    static bool waitFor(int fd, std::chrono::steady_clock::time_point deadline)
    {
        while (std::chrono::steady_clock::now() < deadline) {
            pollfd ready{fd, POLLIN, 0};
            if (::poll(&ready, 1, 50) > 0) {
                return true;
            }
        }
        return false;
    }

    void read(int fd, std::chrono::steady_clock::time_point deadline)
    {
        int accepting = 0;
        socklen_t size = sizeof accepting;
        if (::getsockopt(fd, SOL_SOCKET, SO_ACCEPTCONN, &accepting, &size) == 0 && accepting) {
            const int connection = waitFor(fd, deadline) ? ::accept(fd, nullptr, nullptr) : -1;
            ::close(fd);
            fd = connection;
        }
        // A FIFO that no writer has opened yet shows nothing to poll(): the first wakening is the
        // writer's bytes, or its end.
        while (fd >= 0 && waitFor(fd, deadline)) {
            char buffer[65536];
            const ssize_t got = ::read(fd, buffer, sizeof buffer);
            if (got > 0) {
                bytes_.append(buffer, static_cast<std::size_t>(got));
            } else if (got == 0 || errno == EIO) { // EIO: a pseudo-terminal without its writers
                ended_ = true;
                break;
            } else if (errno != EAGAIN && errno != EINTR) {
                break;
            }
        }
        if (fd >= 0) {
            ::close(fd);
        }
    }

    std::string bytes_;
    bool ended_ = false;
    std::thread thread_;
};

} // namespace torvane::testing
