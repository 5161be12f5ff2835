// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/acquisition/converter_encoding.h"
#include "core/acquisition/port.h"
#include "core/scope_state.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace torvane::testing {

// A converter that plays the test's frame of samples, 1 to 128, sample after sample, frame after
// frame, bit by bit as the acquisition reads them: seven status reads a sample. The test may
// change the frame between two frames and act at any status read.
class FramePort final : public Port {
public:
    explicit FramePort(const std::array<std::int32_t, kSamplesPerFrame>& samples)
        : frame(samples)
    {}

    std::uint8_t read(std::uint16_t) override
    {
        const long read = reads++;
        if (onRead) {
            onRead(reads);
        }
        const long sample = (read / kBitsPerSample) % kSamplesPerFrame;
        const int bit = static_cast<int>(read % kBitsPerSample) + 1;
        return serialDataStatus(frame[static_cast<std::size_t>(sample)], bit);
    }
    void write(std::uint16_t, std::uint8_t) override {}

    std::array<std::int32_t, kSamplesPerFrame> frame;
    // Called at every status read with the count of reads so far, this one included.
    std::function<void(long reads)> onRead;
    long reads = 0;
};

} // namespace torvane::testing
