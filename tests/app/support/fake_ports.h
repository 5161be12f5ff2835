// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/port.h"

#include <cstdint>

namespace torvane::testing {

// A converter whose serial line never moves: every status read shows the same byte.
class SteadyPort final : public Port {
public:
    explicit SteadyPort(std::uint8_t status = 0x00)
        : status_(status)
    {}

    std::uint8_t read(std::uint16_t) override
    {
        ++reads;
        return status_;
    }
    void write(std::uint16_t, std::uint8_t) override { ++writes; }

    long reads = 0;
    long writes = 0;

private:
    std::uint8_t status_;
};

// A port the system refuses: every access fails as direct I/O without permission does.
class RefusedPort final : public Port {
public:
    std::uint8_t read(std::uint16_t) override
    {
        ++accesses;
        throw EPrivilege();
    }
    void write(std::uint16_t, std::uint8_t) override
    {
        ++accesses;
        throw EPrivilege();
    }

    long accesses = 0;
};

} // namespace torvane::testing
