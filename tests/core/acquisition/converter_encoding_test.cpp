// SPDX-License-Identifier: GPL-3.0-or-later
// The converter's encoding against the acquisition's decoding: the status bits that the converter
// and the test ports show for a value are read back by the real acquisition as that value.
#include "core/acquisition/acquisition.h"
#include "core/acquisition/converter_encoding.h"
#include "support/frame_port.h"
#include "support/ramp_frame.h"

#include <cstddef>
#include <cstdint>

#include <gtest/gtest.h>

namespace torvane {
namespace {

TEST(ConverterEncoding, EveryValueEncodedIsAcquiredAsItself)
{
    // Every value from 1 to 128 in turn, over and over: each stands in the frame many times.
    const FrameSamples frame = testing::rampFrame();
    testing::FramePort port(frame);
    SampleBuffer samples{};
    acquireFrame(port, kNoCountdown, samples);
    EXPECT_EQ(port.reads, long{kBitsPerSample} * kSamplesPerFrame);
    for (std::size_t i = 0; i < frame.size(); ++i) {
        ASSERT_EQ(samples[i], frame[i]) << "sample " << i;
    }
}

} // namespace
} // namespace torvane
