// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/timed_frame_driver.h"
#include "core/virtual_clock.h"

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace torvane {
namespace {

constexpr int kAccessesPerSample = 26;

// A port whose every access takes accessNs on a virtual clock, and whose converter line stays
// low: every sample reads 128.
class TimedPort final : public Port {
public:
    TimedPort(VirtualClock& clock, std::int64_t accessNs)
        : clock_(clock)
        , accessNs_(accessNs)
    {}
    std::uint8_t read(std::uint16_t) override
    {
        pass();
        return 0x00;
    }
    void write(std::uint16_t, std::uint8_t) override { pass(); }
    bool refuse = false;

private:
    void pass()
    {
        if (refuse)
            throw EPrivilege();
        clock_.waitUntil(clock_.nowNs() + accessNs_);
    }
    VirtualClock& clock_;
    std::int64_t accessNs_;
};

// The driver on a port of accessNs an access, with every line it says kept.
struct Bench {
    explicit Bench(std::int64_t accessNs, TimedFrameDriver::Options options)
        : port(clock, accessNs)
        , driver(port, clock, options, [this](const std::string& line) {
            said.push_back(line);
            return said.size() != failingLine;
        })
    {}
    VirtualClock clock;
    TimedPort port;
    std::vector<std::string> said;
    std::size_t failingLine = 0; // the line, counted from 1, that cannot be written
    TimedFrameDriver driver;
    SampleBuffer samples{};
};

TEST(TimedFrameDriverTest, TimesEachFrameOnItsClockAndSaysItsLineWithTiming)
{
    constexpr std::int64_t kAccessNs = 1'000;
    constexpr std::int64_t kSampleNs = kAccessesPerSample * kAccessNs;
    for (const bool timing : {false, true}) {
        Bench bench(kAccessNs, {.timing = timing});
        bench.clock.waitUntil(5'000);
        const FrameTiming first = bench.driver.acquire(0, bench.samples);
        EXPECT_EQ(first.startNs, 5'000);
        EXPECT_EQ(first.lastStartNs, 5'000 + (kSamplesPerFrame - 1) * kSampleNs);
        EXPECT_EQ(first.endNs, 5'000 + kSamplesPerFrame * kSampleNs);
        EXPECT_EQ(bench.samples[0], 128);
        EXPECT_EQ(bench.samples[kSamplesPerFrame - 1], 128);

        bench.clock.waitUntil(bench.clock.nowNs() + 10'000'000);
        const FrameTiming second = bench.driver.acquire(0, bench.samples);
        EXPECT_EQ(second.startNs, first.endNs + 10'000'000) << "the pause counted in the frame";
        const std::vector<std::string> lines(
            timing ? 2 : 0, "torvane: frame sampled in 72.800 ms, 26.00 us per sample\n");
        EXPECT_EQ(bench.said, lines) << "timing " << timing;
        EXPECT_FALSE(bench.driver.calibrating());
        EXPECT_FALSE(bench.driver.spinValueSet());
    }
}

// A port of 3 µs an access is too slow for 2/38 ms a sample whatever the countdown: the
// calibration tries no countdown at all, ends there and says so once, after the frame's timing
// line; from then on the spin edit is left alone.
TEST(TimedFrameDriverTest, FeedsTheCalibrationAndSaysItsEndOnce)
{
    Bench bench(3'000, {.timing = true, .calibrate = true});
    ASSERT_TRUE(bench.driver.calibrating());
    const std::string timingLine = "torvane: frame sampled in 218.400 ms, 78.00 us per sample\n";

    bench.driver.acquire(0, bench.samples);
    EXPECT_TRUE(bench.driver.calibrating());
    EXPECT_EQ(bench.driver.spinValueSet(), kFastestSpinValue);
    EXPECT_EQ(bench.said, std::vector<std::string>{timingLine});

    bench.driver.acquire(kFastestSpinValue, bench.samples);
    EXPECT_FALSE(bench.driver.calibrating());
    EXPECT_EQ(bench.driver.spinValueSet(), kFastestSpinValue);
    const std::vector<std::string> ended{
        timingLine, timingLine,
        "torvane: calibration: the port is too slow for 52.63 us per sample even with no "
        "countdown: SpinEdit -1000, 78.00 us per sample\n"};
    EXPECT_EQ(bench.said, ended);

    bench.driver.acquire(1230, bench.samples);
    EXPECT_FALSE(bench.driver.spinValueSet()) << "the spin edit is the user's again";
    EXPECT_EQ(bench.said.size(), ended.size() + 1);
}

// A pipe whose reader has gone: the line that fails is the last one tried, the frames go on.
TEST(TimedFrameDriverTest, StopsTheTimingLinesWhenOneCannotBeWritten)
{
    Bench bench(1'000, {.timing = true});
    bench.failingLine = 2;
    for (int frame = 0; frame < 4; ++frame)
        bench.driver.acquire(0, bench.samples);
    EXPECT_EQ(bench.said.size(), 2U);
    EXPECT_EQ(bench.samples[kSamplesPerFrame - 1], 128) << "the last frame was sampled";
}

TEST(TimedFrameDriverTest, ARefusedPortLeavesAtOnceSayingNothing)
{
    Bench bench(1'000, {.timing = true, .calibrate = true});
    bench.port.refuse = true;
    EXPECT_THROW(bench.driver.acquire(0, bench.samples), EPrivilege);
    EXPECT_TRUE(bench.said.empty());
    EXPECT_TRUE(bench.driver.calibrating());
}

} // namespace
} // namespace torvane
