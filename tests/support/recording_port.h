// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/acquisition/port.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace torvane::testing {

// A converter whose line stays low, that notes the time, register and value of every access
// and refuses the access after `accessLimit` of them, which ends a frame there.
class RecordingPort final : public Port {
public:
    struct Access {
        std::chrono::steady_clock::time_point at;
        bool write;
        std::uint16_t address;
        std::uint8_t value;
    };

    explicit RecordingPort(std::size_t accessLimit = std::numeric_limits<std::size_t>::max())
        : accessLimit_(accessLimit)
    {}

    std::uint8_t read(std::uint16_t address) override
    {
        note(false, address, 0x00);
        return 0x00;
    }
    void write(std::uint16_t address, std::uint8_t value) override { note(true, address, value); }

    std::vector<Access> accesses;

private:
    void note(bool write, std::uint16_t address, std::uint8_t value)
    {
        if (accesses.size() >= accessLimit_) {
            throw EPrivilege();
        }
        accesses.push_back({std::chrono::steady_clock::now(), write, address, value});
    }

    std::size_t accessLimit_;
};

} // namespace torvane::testing
