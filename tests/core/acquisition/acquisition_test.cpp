// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/acquisition/acquisition.h"
#include "support/refused_port.h"

#include <climits>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace torvane {
namespace {

constexpr int kAccessesPerSample = 26;
constexpr int kReadsPerSample = 7;

struct Access {
    bool isRead;
    std::uint16_t address;
    std::uint8_t value; // the byte written, or the byte the read returned

    bool operator==(const Access&) const = default;
};

// A converter played by a script: the status byte of each read is the script's answer for
// (sample index, read index 0..6 within the sample). Every access is logged.
class ScriptedPort final : public Port {
public:
    using Script = std::function<std::uint8_t(int sample, int read)>;

    explicit ScriptedPort(Script script)
        : script_(std::move(script))
    {}

    std::uint8_t read(std::uint16_t address) override
    {
        const std::uint8_t status = script_(reads_ / kReadsPerSample, reads_ % kReadsPerSample);
        ++reads_;
        log.push_back({true, address, status});
        return status;
    }
    void write(std::uint16_t address, std::uint8_t value) override
    {
        log.push_back({false, address, value});
    }

    std::vector<Access> log;

private:
    Script script_;
    int reads_ = 0;
};

std::vector<Access> expectedSampleAccesses(const std::vector<std::uint8_t>& statusReads)
{
    const auto write = [](std::uint8_t value) { return Access{false, kDataRegister, value}; };
    std::vector<Access> accesses = {write(0x00), write(0x80), write(0x00), write(0x01),
                                    write(0x00)};
    for (const std::uint8_t status : statusReads) {
        accesses.push_back({true, kStatusRegister, status});
        accesses.push_back(write(0x01));
        accesses.push_back(write(0x00));
    }
    return accesses;
}

SampleBuffer frameFrom(const ScriptedPort::Script& script, std::int32_t spinValue = 0)
{
    ScriptedPort port(script);
    SampleBuffer samples{};
    acquireFrame(port, spinValue, samples);
    return samples;
}

TEST(AcquireFrame, OneFrameIsTheProtocolOfEverySampleInOrder)
{
    // Status bytes that differ at every read, so that a read out of place shows in the log.
    const auto status = [](int sample, int read) {
        return static_cast<std::uint8_t>((sample * kReadsPerSample + read) & 0xFF);
    };
    ScriptedPort port(status);
    SampleBuffer samples{};
    acquireFrame(port, -1000, samples);

    ASSERT_EQ(port.log.size(), std::size_t{kSamplesPerFrame} * kAccessesPerSample);
    for (int sample = 0; sample < kSamplesPerFrame; ++sample) {
        std::vector<std::uint8_t> reads;
        for (int read = 0; read < kReadsPerSample; ++read) {
            reads.push_back(status(sample, read));
        }
        const auto begin = port.log.begin() + std::ptrdiff_t{sample} * kAccessesPerSample;
        const std::vector<Access> logged(begin, begin + kAccessesPerSample);
        ASSERT_EQ(logged, expectedSampleAccesses(reads)) << "sample " << sample;
    }
}

struct StatusCase {
    const char* name;
    ScriptedPort::Script script;
    std::int32_t expectedSample;
};

TEST(AcquireFrame, SampleIs128MinusTheBitsReadMostSignificantFirst)
{
    const StatusCase cases[] = {
        {"bit 7 set at every read", [](int, int) -> std::uint8_t { return 0x80; }, 1},
        {"bit 7 clear at every read", [](int, int) -> std::uint8_t { return 0x00; }, 128},
        {"bit 7 set at the first read only",
         [](int, int read) -> std::uint8_t { return read == 0 ? 0x80 : 0x00; }, 64},
        {"bit 7 set at the last read only",
         [](int, int read) -> std::uint8_t { return read == 6 ? 0x80 : 0x00; }, 127},
        {"bits 0..6 set, bit 7 clear", [](int, int) -> std::uint8_t { return 0x7F; }, 128},
        {"every bit set", [](int, int) -> std::uint8_t { return 0xFF; }, 1},
    };
    for (const auto& c : cases) {
        const SampleBuffer samples = frameFrom(c.script);
        for (int i = 0; i < kSamplesPerFrame; ++i) {
            ASSERT_EQ(samples[static_cast<std::size_t>(i)], c.expectedSample)
                << c.name << ", sample " << i;
        }
    }
}

TEST(AcquireFrame, EachSampleTakesItsOwnSevenBits)
{
    // Sample i carries the seven-bit number i % 128 on the line, so its value is 128 - that.
    const auto script = [](int sample, int read) -> std::uint8_t {
        const int bits = sample % 128;
        return ((bits >> (kReadsPerSample - 1 - read)) & 1) != 0 ? 0x80 : 0x00;
    };
    const SampleBuffer samples = frameFrom(script);
    for (int i = 0; i < kSamplesPerFrame; ++i) {
        ASSERT_EQ(samples[static_cast<std::size_t>(i)], 128 - i % 128) << "sample " << i;
    }
}

TEST(AcquireFrame, LeavesTheEntriesAboveTheFrameAlone)
{
    ScriptedPort port([](int, int) -> std::uint8_t { return 0x00; });
    SampleBuffer samples;
    samples.fill(-7);
    acquireFrame(port, 0, samples);
    for (std::size_t i = kSamplesPerFrame; i < samples.size(); ++i) {
        ASSERT_EQ(samples[i], -7) << "entry " << i;
    }
}

TEST(AcquireFrame, ARefusedPortEndsTheFrameWithNothingStored)
{
    testing::RefusedPort port;
    SampleBuffer samples;
    samples.fill(-7);
    EXPECT_THROW(acquireFrame(port, 0, samples), EPrivilege);
    for (const std::int32_t sample : samples) {
        ASSERT_EQ(sample, -7);
    }
}

TEST(PortPrimitives, PassEveryBitAndEveryAccess)
{
    ScriptedPort port([](int, int) -> std::uint8_t { return 0x5A; });
    EXPECT_EQ(lirePort(port, kStatusRegister), 0x5A);
    ecrirePort(port, kDataRegister, 0x80);
    ecrirePort(port, kDataRegister, 0x80);
    const std::vector<Access> expected = {
        {true, kStatusRegister, 0x5A}, {false, kDataRegister, 0x80}, {false, kDataRegister, 0x80}};
    EXPECT_EQ(port.log, expected);
}

TEST(CountdownLength, IsTheSpinValuePlus1000WrappingAt32Bits)
{
    struct Case {
        std::int32_t spinValue;
        std::int32_t expected;
    };
    const Case cases[] = {
        {0, 1000},
        {-999, 1},
        {-1000, 0},
        {-5000, -4000},
        {INT32_MAX - 1000, INT32_MAX},
        {INT32_MAX, INT32_MIN + 999}, // wraps negative: no countdown
        {INT32_MIN, INT32_MIN + 1000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(countdownLength(c.spinValue), c.expected) << "spin value " << c.spinValue;
    }
}

} // namespace
} // namespace torvane
