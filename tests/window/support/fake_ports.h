// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/acquisition/port.h"
#include "core/scope_state.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace torvane::testing {

// A converter whose serial line never moves: every status read shows the same byte, until the
// test moves the line to another steady level.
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

    explicit RecordingPort(std::size_t accessLimit)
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

// A converter that gives these samples, frame after frame, bit by bit as the acquisition reads
// them: seven status reads a sample, most significant bit first, of 128 − the value.
class FramePort final : public Port {
public:
    explicit FramePort(const std::array<std::int32_t, kSamplesPerFrame>& frame)
        : frame_(frame)
    {}

    std::uint8_t read(std::uint16_t) override
    {
        constexpr long kReadsPerSample = 7;
        const long sample = (reads / kReadsPerSample) % kSamplesPerFrame;
        const long bit = kReadsPerSample - 1 - reads % kReadsPerSample;
        ++reads;
        const std::int32_t sum = 128 - frame_[static_cast<std::size_t>(sample)];
        return ((sum >> bit) & 1) != 0 ? 0x80 : 0x00;
    }
    void write(std::uint16_t, std::uint8_t) override {}

    long reads = 0;

private:
    std::array<std::int32_t, kSamplesPerFrame> frame_;
};

} // namespace torvane::testing
