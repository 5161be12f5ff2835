// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/acquisition/port.h"

#include <cstdint>
#include <functional>

namespace torvane::testing {

// A port that passes every access on to another, the converter under watch, and counts them:
// the test sees how far the acquisition has gone, and may act just before any access (note its
// time, hold the process up). The watched port's time line stays its own, as it would through
// a wire.
class WatchedPort final : public Port {
public:
    explicit WatchedPort(Port& watched)
        : watched_(watched)
    {}

    std::uint8_t read(std::uint16_t address) override
    {
        before();
        ++reads;
        return watched_.read(address);
    }
    void write(std::uint16_t address, std::uint8_t value) override
    {
        before();
        ++writes;
        watched_.write(address, value);
    }
    Clock* timeLine() override { return watched_.timeLine(); }

    long accesses() const { return reads + writes; }

    // Called before every access, read or write, with the count of accesses before it.
    std::function<void(long access)> beforeAccess;
    long reads = 0;
    long writes = 0;

private:
    void before()
    {
        if (beforeAccess) {
            beforeAccess(accesses());
        }
    }

    Port& watched_;
};

} // namespace torvane::testing
