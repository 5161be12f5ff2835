// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/acquisition/acquisition.h"
#include "core/acquisition/clock.h"
#include "core/acquisition/time_base.h"
#include "core/acquisition/timed_frame_driver.h"
#include "core/acquisition/virtual_clock.h"
#include "ports/simulated_converter.h"
#include "support/watched_port.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace torvane {
namespace {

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
        EXPECT_EQ(valueOfVolts(c.volts), c.code) << c.volts << " V";
    }
}

TEST(SimulatedConverter, EveryCodeComesBackThroughTheRealAcquisition)
{
    for (int code = kLowestValue; code <= kHighestValue; ++code) {
        VirtualBench bench(dc(code * kVoltsPerStep), std::chrono::nanoseconds{0});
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
    EXPECT_EQ(*std::min_element(samples.begin(), frameEnd), kLowestValue);
    EXPECT_EQ(*std::max_element(samples.begin(), frameEnd), kHighestValue);
    // A third of every cycle lies above 5.12 V and another third below 0.
    const auto clipped = std::count_if(samples.begin(), frameEnd, [](std::int32_t sample) {
        return sample == kLowestValue || sample == kHighestValue;
    });
    EXPECT_NEAR(static_cast<double>(clipped) / kSamplesPerFrame, 2.0 / 3.0, 0.02);
}

// A virtual time line that notes every sleep, can be held up, and can let one sleep end late, as
// a loaded machine does to the real clock.
class StallingClock final : public Clock {
public:
    struct Wait {
        std::int64_t fromNs;
        std::int64_t untilNs;
    };

    std::int64_t nowNs() override { return nowNs_; }
    void waitUntil(std::int64_t) override { ADD_FAILURE() << "the converter spun on the clock"; }
    void sleepUntil(std::int64_t deadlineNs) override
    {
        waits.push_back({nowNs_, deadlineNs});
        nowNs_ = std::max(nowNs_, deadlineNs);
        if (waits.size() == lateWait) {
            nowNs_ += lateByNs;
        }
    }
    void holdUp(std::int64_t ns) { nowNs_ += ns; }

    std::vector<Wait> waits;
    std::size_t lateWait = 0; // counted from 1; 0 for none
    std::int64_t lateByNs = 0;

private:
    std::int64_t nowNs_ = 0;
};

struct StallingBench {
    explicit StallingBench(std::chrono::nanoseconds accessTime = kDefaultAccessTime)
    {
        auto owned = std::make_unique<StallingClock>();
        clock = owned.get();
        converter =
            std::make_unique<SimulatedConverter>(SignalSettings{}, accessTime, std::move(owned));
    }

    StallingClock* clock;
    std::unique_ptr<SimulatedConverter> converter;
};

// Each sleep takes the lead of the converter's time over the clock from kSleepAfter down to
// kLeadKept, a millisecond or more: the clock never runs behind the accesses by more than
// kSleepAfter.
TEST(SimulatedConverter, TheAccessTimesAreSleptOffOnTheClockAMillisecondOrMoreAtATime)
{
    constexpr std::int64_t kSleepNs = kSleepAfter.count() - kLeadKept.count();
    for (const std::int64_t accessNs : {0, 1500, 2000, 1'000'000}) {
        StallingBench bench{std::chrono::nanoseconds{accessNs}};
        SampleBuffer samples{};
        acquireFrame(*bench.converter, kNoCountdown, samples);
        const std::int64_t accessTimeNs = kAccessesPerFrame * accessNs;
        for (const auto& wait : bench.clock->waits) {
            ASSERT_GE(wait.untilNs - wait.fromNs, kSleepNs) << accessNs << " ns";
            ASSERT_LT(wait.untilNs - wait.fromNs, kSleepNs + accessNs) << accessNs << " ns";
        }
        EXPECT_EQ(bench.converter->timeLine()->nowNs(), accessTimeNs) << accessNs << " ns";
        EXPECT_LE(bench.clock->nowNs(), accessTimeNs) << accessNs << " ns";
        EXPECT_GT(bench.clock->nowNs(), accessTimeNs - kSleepAfter.count()) << accessNs << " ns";
    }
}

// Paced on its own time line, the converter takes its conversions 2/38 ms apart on that line,
// whatever its lead over the clock: the default 250 Hz sine, 4 ms a cycle, repeats every 76
// samples, as it does not when the samples run free. The pacing's waits add to the lead as the
// accesses do, so that the clock still sleeps a millisecond or more at a time.
TEST(SimulatedConverter, PacedOnItsTimeLineTheSamplesLieOnTheGrid)
{
    constexpr std::size_t kSamplesPerCycle = 76;
    const auto repeatsEveryCycle = [](const SampleBuffer& samples) {
        for (std::size_t i = 0; i + kSamplesPerCycle < kSamplesPerFrame; ++i) {
            if (samples[i] != samples[i + kSamplesPerCycle]) {
                return false;
            }
        }
        return true;
    };
    for (const bool pacing : {true, false}) {
        StallingBench bench;
        VirtualClock notUsed;
        TimedFrameDriver driver(*bench.converter, notUsed, {.pacing = pacing},
                                [](const std::string&) { return true; });
        SampleBuffer samples{};
        const FrameTiming frame = driver.acquire(0, samples);
        EXPECT_EQ(repeatsEveryCycle(samples), pacing);
        EXPECT_EQ(notUsed.nowNs(), 0);
        if (!pacing) {
            continue;
        }
        EXPECT_EQ(frame.lateSamples, 0);
        EXPECT_EQ(frame.lastStartNs - frame.startNs, sampleOffsetNs(kSamplesPerFrame - 1));
        for (const auto& wait : bench.clock->waits) {
            ASSERT_GE(wait.untilNs - wait.fromNs, kSleepAfter.count() - kLeadKept.count());
        }
        EXPECT_LE(bench.clock->nowNs(), frame.endNs);
        EXPECT_GT(bench.clock->nowNs(), frame.endNs - kSleepAfter.count());
    }
}

TEST(SimulatedConverter, AStallLengthensTheFrameAndTheInputMovesOnMeanwhile)
{
    // A stall of 38 sample times: the samples after it are those the converter would have taken
    // 38 samples later, half a cycle of the default 250 Hz sine.
    constexpr int kShift = 38;
    constexpr std::chrono::nanoseconds kAccessTime = std::chrono::microseconds{2};
    constexpr std::int64_t kSampleNs = 26 * kAccessTime.count();
    constexpr std::int64_t kStallNs = kShift * kSampleNs;
    struct Case {
        const char* name;
        long heldUpBeforeAccess; // -1 for none
        std::size_t lateWait;    // 0 for none
        int firstMovedSample;
    };
    // The first sleep comes after 1000 accesses of 2 µs, the next every 500: the 50th ends as
    // access 25,500 begins, in sample 980 after its conversion. The lead kept absorbs a
    // millisecond of its lateness.
    const Case cases[] = {
        {"held up between two accesses", 26 * 1000, 0, 1000},
        {"a sleep that ends late", -1, 50, 981},
    };
    StallingBench steady{kAccessTime};
    SampleBuffer expected{};
    acquireFrame(*steady.converter, kNoCountdown, expected);
    const std::int64_t steadyEndNs = steady.converter->timeLine()->nowNs();

    for (const auto& c : cases) {
        StallingBench bench{kAccessTime};
        bench.clock->lateWait = c.lateWait;
        bench.clock->lateByNs = kLeadKept.count() + kStallNs;
        // The converter as the acquisition sees it, with the process held up just before one
        // access.
        testing::WatchedPort port(*bench.converter);
        port.beforeAccess = [&](long access) {
            if (access == c.heldUpBeforeAccess) {
                bench.clock->holdUp(kStallNs);
            }
        };
        SampleBuffer samples{};
        acquireFrame(port, kNoCountdown, samples);

        EXPECT_EQ(bench.converter->timeLine()->nowNs(), steadyEndNs + kStallNs) << c.name;
        const auto at = [](const SampleBuffer& buffer, int i) {
            return buffer[static_cast<std::size_t>(i)];
        };
        EXPECT_NE(at(samples, c.firstMovedSample), at(expected, c.firstMovedSample)) << c.name;
        for (int i = 0; i < c.firstMovedSample; ++i) {
            ASSERT_EQ(at(samples, i), at(expected, i)) << c.name << ", sample " << i;
        }
        for (int i = c.firstMovedSample; i + kShift < kSamplesPerFrame; ++i) {
            ASSERT_EQ(at(samples, i), at(expected, i + kShift)) << c.name << ", sample " << i;
        }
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
        VirtualBench bench(dc(kVoltsPerStep));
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
