// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/acquisition/time_base.h"
#include "core/acquisition/timed_frame_driver.h"
#include "core/acquisition/virtual_clock.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace torvane {
namespace {

constexpr int kAccessesPerSample = 26;

// A port whose every access takes accessNs on a virtual clock, and whose converter line stays
// low: every sample reads 128. A stall holds the last access of a sample up by so much more, as
// the system does when it preempts the process. It logs when each sample began and every byte
// written.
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
    void write(std::uint16_t, std::uint8_t value) override
    {
        pass();
        written.push_back(value);
    }

    bool refuse = false;
    std::map<int, std::int64_t> stallNs; // by sample index
    std::vector<std::int64_t> sampleStartsNs;
    std::vector<std::uint8_t> written;

private:
    void pass()
    {
        if (refuse) {
            throw EPrivilege();
        }
        const int sample = accesses_ / kAccessesPerSample;
        const int access = accesses_ % kAccessesPerSample;
        if (access == 0) {
            sampleStartsNs.push_back(clock_.nowNs());
        }
        std::int64_t takes = accessNs_;
        if (access == kAccessesPerSample - 1 && stallNs.contains(sample)) {
            takes += stallNs.at(sample);
        }
        clock_.waitUntil(clock_.nowNs() + takes);
        ++accesses_;
    }
    VirtualClock& clock_;
    std::int64_t accessNs_;
    int accesses_ = 0;
};

// The driver on a port of accessNs an access, with every line it says kept.
struct Bench {
    Bench(std::int64_t accessNs, TimedFrameDriver::Options options)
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

constexpr TimedFrameDriver::Options kPaced{.pacing = true};

TEST(TimedFrameDriverTest, FreeRunningSamplesFollowAtOnceAndSayTheirLineWithTiming)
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
        EXPECT_EQ(first.shortestSampleNs, kSampleNs);
        EXPECT_EQ(first.lateSamples, 0);
        EXPECT_EQ(bench.samples[0], 128);
        EXPECT_EQ(bench.samples[kSamplesPerFrame - 1], 128);

        bench.clock.waitUntil(bench.clock.nowNs() + 10'000'000);
        const FrameTiming second = bench.driver.acquire(0, bench.samples);
        EXPECT_EQ(second.startNs, first.endNs + 10'000'000) << "the pause counted in the frame";
        const std::vector<std::string> lines(
            timing ? 2 : 0,
            "torvane: frame sampled in 72.800 ms, 26.00 us per sample, 0 late samples\n");
        EXPECT_EQ(bench.said, lines) << "timing " << timing;
    }
}

// Paced, sample i starts at t0 + i × 2/38 ms to the nanosecond, whatever the frame's t0, and the
// port sees exactly the accesses of free-running samples: the wait adds none.
TEST(TimedFrameDriverTest, PacedSamplesStartOnTheGrid)
{
    Bench paced(1'000, kPaced);
    Bench freeRunning(1'000, {});
    for (const std::int64_t pause : {0LL, 1'234'567LL}) {
        const std::int64_t t0 = paced.clock.nowNs() + pause;
        paced.clock.waitUntil(t0);
        paced.port.sampleStartsNs.clear();
        const FrameTiming frame = paced.driver.acquire(0, paced.samples);
        ASSERT_EQ(paced.port.sampleStartsNs.size(), std::size_t{kSamplesPerFrame});
        for (int i = 0; i < kSamplesPerFrame; ++i) {
            ASSERT_EQ(paced.port.sampleStartsNs[static_cast<std::size_t>(i)],
                      t0 + i * 1'000'000LL / 19)
                << "sample " << i;
        }
        EXPECT_EQ(frame.startNs, t0);
        EXPECT_EQ(frame.lastStartNs, t0 + sampleOffsetNs(kSamplesPerFrame - 1));
        EXPECT_EQ(frame.endNs, frame.lastStartNs + 26'000);
        EXPECT_EQ(frame.lateSamples, 0);
        EXPECT_NEAR(frame.usPerSample(), 2000.0 / 38.0, 1e-6);
        freeRunning.driver.acquire(0, freeRunning.samples);
    }
    EXPECT_EQ(paced.port.written, freeRunning.port.written);
    EXPECT_EQ(paced.samples, freeRunning.samples);
}

// A sample held up by the system is late, and so are those after it until the slack of each
// sample, 52.63 - 26 µs, has made up the delay; then the samples are back on the grid, and the
// frame's mean interval is the grid's. A delay up to a microsecond past a sample's time is none.
TEST(TimedFrameDriverTest, ALateSampleIsCountedAndTheRestReturnToTheGrid)
{
    struct Case {
        std::int64_t stallNs; // of sample kStalled
        int late;
        int backOnGrid; // the first sample after it that starts on its time to the nanosecond
    };
    constexpr int kStalled = 1000;
    for (const Case c : {Case{27'000, 0, 1002}, Case{30'000, 1, 1002}, Case{100'000, 3, 1004}}) {
        Bench bench(1'000, kPaced);
        bench.port.stallNs[kStalled] = c.stallNs;
        const FrameTiming frame = bench.driver.acquire(0, bench.samples);
        EXPECT_EQ(frame.lateSamples, c.late) << c.stallNs << " ns";
        const auto& starts = bench.port.sampleStartsNs;
        if (c.late > 0) {
            const auto firstLate = static_cast<std::size_t>(kStalled + 1);
            EXPECT_EQ(starts[firstLate], starts[kStalled] + 26'000 + c.stallNs)
                << "a late sample waits for nothing";
        }
        EXPECT_GT(starts[c.backOnGrid - 1], sampleOffsetNs(c.backOnGrid - 1));
        for (int i = c.backOnGrid; i < kSamplesPerFrame; ++i) {
            ASSERT_EQ(starts[static_cast<std::size_t>(i)], sampleOffsetNs(i)) << "sample " << i;
        }
        EXPECT_EQ(frame.lastStartNs, sampleOffsetNs(kSamplesPerFrame - 1));
        EXPECT_EQ(frame.shortestSampleNs, 26'000);
    }
}

// At 3 µs an access a sample takes 78 µs: each follows the last at once, all but the first late.
// The first frame with late samples says so once, with the shortest interval the port allows.
TEST(TimedFrameDriverTest, APortTooSlowForThePaceMakesLateSamplesSaidOnce)
{
    Bench bench(3'000, {.pacing = true, .timing = true});
    const FrameTiming frame = bench.driver.acquire(0, bench.samples);
    EXPECT_EQ(frame.lateSamples, kSamplesPerFrame - 1);
    EXPECT_EQ(frame.shortestSampleNs, 78'000);
    EXPECT_EQ(frame.lastStartNs, (kSamplesPerFrame - 1) * 78'000LL);
    bench.driver.acquire(0, bench.samples);
    const std::string timingLine =
        "torvane: frame sampled in 218.400 ms, 78.00 us per sample, 2799 late samples\n";
    const std::vector<std::string> said{
        timingLine,
        "torvane: 2799 of 2800 samples came late in a frame: the shortest interval the port "
        "allows is 78.00 us, the pace 52.63 us\n",
        timingLine};
    EXPECT_EQ(bench.said, said);
}

// --calibrate's one line, after the first frame: paced, with the frame's mean interval, or why
// not.
TEST(TimedFrameDriverTest, SaysOnceAfterTheFirstFrameWhetherThePortKeepsThePace)
{
    struct Case {
        std::int64_t accessNs;
        std::vector<std::string> said;
    };
    const Case cases[] = {
        {1'500, {"torvane: paced: 52.63 us per sample\n"}},
        {3'000,
         {"torvane: not paced: the port allows 78.00 us per sample at shortest, more than 52.63 "
          "us\n",
          "torvane: 2799 of 2800 samples came late in a frame: the shortest interval the port "
          "allows is 78.00 us, the pace 52.63 us\n"}},
    };
    for (const Case& c : cases) {
        Bench bench(c.accessNs, {.pacing = true, .reportPacing = true});
        for (int frame = 0; frame < 3; ++frame) {
            bench.driver.acquire(0, bench.samples);
        }
        EXPECT_EQ(bench.said, c.said) << c.accessNs << " ns an access";
    }
}

// A pipe whose reader has gone: the line that fails is the last one tried, the frames go on.
TEST(TimedFrameDriverTest, StopsTheTimingLinesWhenOneCannotBeWritten)
{
    Bench bench(1'000, {.timing = true});
    bench.failingLine = 2;
    for (int frame = 0; frame < 4; ++frame) {
        bench.driver.acquire(0, bench.samples);
    }
    EXPECT_EQ(bench.said.size(), 2U);
    EXPECT_EQ(bench.samples[kSamplesPerFrame - 1], 128) << "the last frame was sampled";
}

TEST(TimedFrameDriverTest, ARefusedPortLeavesAtOnceSayingNothing)
{
    Bench bench(1'000, {.pacing = true, .timing = true, .reportPacing = true});
    bench.port.refuse = true;
    EXPECT_THROW(bench.driver.acquire(0, bench.samples), EPrivilege);
    EXPECT_TRUE(bench.said.empty());
}

// A port that keeps a time line of its own is paced and timed on it, not on the clock given.
TEST(TimedFrameDriverTest, PacesOnThePortsOwnTimeLine)
{
    class PortWithTimeLine final : public Port {
    public:
        std::uint8_t read(std::uint16_t) override { return 0x00; }
        void write(std::uint16_t, std::uint8_t) override {}
        Clock* timeLine() override { return &own; }
        VirtualClock own;
    };
    PortWithTimeLine port;
    VirtualClock other;
    TimedFrameDriver driver(port, other, kPaced, [](const std::string&) { return true; });
    SampleBuffer samples{};
    const FrameTiming frame = driver.acquire(0, samples);
    EXPECT_EQ(frame.lastStartNs, sampleOffsetNs(kSamplesPerFrame - 1));
    EXPECT_EQ(port.own.nowNs(), frame.lastStartNs);
    EXPECT_EQ(other.nowNs(), 0);
}

} // namespace
} // namespace torvane
