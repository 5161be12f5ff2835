// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/acquisition.h"
#include "ports/simulated_converter.h"
#include "ports/virtual_clock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <stdexcept>

#include <gtest/gtest.h>

namespace torvane {
namespace {

constexpr std::int32_t kNoCountdown = -1000; // SpinEdit1's value that skips the countdown
constexpr std::int64_t kAccessesPerFrame = std::int64_t{kSamplesPerFrame} * 26;

SignalSettings dc(double volts)
{
    SignalSettings signal;
    signal.waveform = Waveform::Dc;
    signal.offsetV = volts;
    return signal;
}

// A converter on a virtual clock that the test keeps an eye on.
struct VirtualBench {
    explicit VirtualBench(const SignalSettings& signal,
                          std::chrono::nanoseconds accessTime = kDefaultAccessTime)
    {
        auto owned = std::make_unique<VirtualClock>();
        clock = owned.get();
        converter = std::make_unique<SimulatedConverter>(signal, accessTime, std::move(owned));
    }

    SampleBuffer frame()
    {
        SampleBuffer samples{};
        acquireFrame(*converter, kNoCountdown, samples);
        return samples;
    }

    VirtualClock* clock;
    std::unique_ptr<SimulatedConverter> converter;
};

TEST(ConversionCode, RoundsToTheNearestStepAndClipsToTheRange)
{
    struct Case {
        double volts;
        int code;
    };
    const Case cases[] = {
        {-1.0, 1},  {0.0, 1},    {0.04, 1},         {0.07, 2},   {1.0, 25},
        {2.56, 64}, {2.579, 64}, {2.581, 65},       {5.08, 127}, {5.12, 128},
        {5.2, 128}, {12.0, 128}, {std::nan(""), 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(conversionCode(c.volts), c.code) << c.volts << " V";
    }
}

TEST(SimulatedConverter, EveryCodeComesBackThroughTheRealAcquisition)
{
    for (int code = kLowestCode; code <= kHighestCode; ++code) {
        VirtualBench bench(dc(code * kVoltsPerCode), std::chrono::nanoseconds{0});
        const SampleBuffer samples = bench.frame();
        for (int i = 0; i < kSamplesPerFrame; ++i) {
            ASSERT_EQ(samples[static_cast<std::size_t>(i)], code) << "sample " << i;
        }
    }
}

TEST(SimulatedConverter, ASquareWaveIsSampledAtTheFallOfEachStartPulse)
{
    // Each access lasts 2 µs and the start line falls at the third access of a sample, so sample
    // i converts at (26 i + 2) × 2 µs. The half period puts the wave's first fall between the
    // start line's rise (1,978 µs) and its fall (1,980 µs) in sample 38.
    constexpr std::int64_t kAccessNs = 2000;
    constexpr std::int64_t kHalfPeriodNs = 1'979'000;
    SignalSettings square;
    square.waveform = Waveform::Square; // 4.56 V for the first half period, then 0.56 V
    square.frequencyHz = 1e9 / (2.0 * kHalfPeriodNs);
    VirtualBench bench(square, std::chrono::nanoseconds{kAccessNs});
    const SampleBuffer samples = bench.frame();

    for (int i = 0; i < kSamplesPerFrame; ++i) {
        const std::int64_t conversionNs = (std::int64_t{i} * 26 + 2) * kAccessNs;
        const int expected = (conversionNs / kHalfPeriodNs) % 2 == 0 ? 114 : 14;
        ASSERT_EQ(samples[static_cast<std::size_t>(i)], expected) << "sample " << i;
    }
}

TEST(SimulatedConverter, ASignalPastTheRangeIsClipped)
{
    SignalSettings sine; // swings from -2.56 V to 7.68 V
    sine.amplitudeV = kFullScaleV;
    VirtualBench bench(sine);
    const SampleBuffer samples = bench.frame();
    const auto frameEnd = samples.begin() + kSamplesPerFrame;
    EXPECT_EQ(*std::min_element(samples.begin(), frameEnd), kLowestCode);
    EXPECT_EQ(*std::max_element(samples.begin(), frameEnd), kHighestCode);
    // A third of every cycle lies above 5.12 V and another third below 0.
    const auto clipped = std::count_if(samples.begin(), frameEnd, [](std::int32_t sample) {
        return sample == kLowestCode || sample == kHighestCode;
    });
    EXPECT_NEAR(static_cast<double>(clipped) / kSamplesPerFrame, 2.0 / 3.0, 0.02);
}

TEST(SimulatedConverter, EachAccessTakesTheAccessTime)
{
    for (const std::int64_t accessNs : {0, 1500, 2000}) {
        VirtualBench bench(dc(1.0), std::chrono::nanoseconds{accessNs});
        bench.frame();
        EXPECT_EQ(bench.clock->nowNs(), kAccessesPerFrame * accessNs) << accessNs << " ns";
    }
}

TEST(SimulatedConverter, ReadsOutOfProtocolOrderShowTheLineAtRest)
{
    // Code 1 presents only zero bits, which the port shows as status bit 7 set: a presented bit
    // (0xFF) tells itself apart from the line at rest (0x7F).
    constexpr std::uint8_t kPresentedZero = 0xFF;
    constexpr std::uint8_t kAtRest = 0x7F;
    struct Case {
        const char* name;
        std::initializer_list<std::uint8_t> writes;
        std::uint8_t status;
    };
    const Case cases[] = {
        {"before any write", {}, kAtRest},
        {"start line high", {0x00, 0x80}, kAtRest},
        {"converted, before the first clock pulse", {0x00, 0x80, 0x00}, kAtRest},
        {"after the first clock pulse", {0x00, 0x80, 0x00, 0x01, 0x00}, kPresentedZero},
        {"clock high during the first pulse", {0x00, 0x80, 0x00, 0x01}, kAtRest},
        {"clock pulses without a conversion", {0x01, 0x00, 0x01, 0x00}, kAtRest},
        {"start line raised again during the read-out",
         {0x00, 0x80, 0x00, 0x01, 0x00, 0x01, 0x00, 0x80},
         kAtRest},
        {"after the eighth clock pulse",
         {0x00, 0x80, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00,
          0x01, 0x00, 0x01, 0x00},
         kAtRest},
    };
    for (const auto& c : cases) {
        VirtualBench bench(dc(kVoltsPerCode));
        for (const std::uint8_t value : c.writes) {
            bench.converter->write(kDataRegister, value);
        }
        EXPECT_EQ(bench.converter->read(kStatusRegister), c.status) << c.name;
        EXPECT_EQ(bench.converter->read(kStatusRegister), c.status) << c.name << ", read again";
    }
}

TEST(SimulatedConverter, OnlyTheTwoRegistersOfTheProtocolMayBeAccessed)
{
    VirtualBench bench(dc(1.0));
    EXPECT_THROW(bench.converter->read(kDataRegister), std::logic_error);
    EXPECT_THROW(bench.converter->write(kStatusRegister, 0x00), std::logic_error);
}

} // namespace
} // namespace torvane
