// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/acquisition/port.h"

#include <cstdint>

namespace torvane::testing {

// A converter whose serial line never moves: every status read shows the same byte, until the
// test moves the line to another steady level. 0x00 reads every sample as 128, kSerialDataBit
// as 1.
class SteadyPort final : public Port {
public:
    explicit SteadyPort(std::uint8_t status = 0x00)
        : status_(status)
    {}

    void setStatus(std::uint8_t status) { status_ = status; }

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

} // namespace torvane::testing
