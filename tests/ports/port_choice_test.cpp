// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/acquisition/acquisition.h"
#include "ports/direct_io_port.h"
#include "ports/monotonic_clock.h"
#include "ports/parport_port.h"
#include "ports/port_choice.h"

#include <cstdint>
#include <ctime>

#include <gtest/gtest.h>

namespace torvane {
namespace {

TEST(OpenPort, GivesTheChosenBackend)
{
    PortChoice choice;
    EXPECT_NE(dynamic_cast<DirectIoPort*>(openPort(choice).get()), nullptr);
    choice.backend = PortBackend::Parport;
    choice.device = "/nonexistent/parport9";
    EXPECT_NE(dynamic_cast<ParportPort*>(openPort(choice).get()), nullptr);
    choice.backend = PortBackend::Simulate;
    EXPECT_NE(dynamic_cast<SimulatedConverter*>(openPort(choice).get()), nullptr);
}

TEST(OpenPort, TheSimulatedConverterRunsOnTheMachinesClock)
{
    PortChoice choice;
    choice.backend = PortBackend::Simulate;
    choice.signal.waveform = Waveform::Dc;
    choice.signal.offsetV = 1.0;
    choice.accessTime = std::chrono::nanoseconds{0};
    const auto port = openPort(choice);
    SampleBuffer samples{};
    acquireFrame(*port, -1000, samples);
    EXPECT_EQ(samples[0], 25);
    EXPECT_EQ(samples[kSamplesPerFrame - 1], 25);
}

TEST(MonotonicClock, AWaitEndsAtOrPastItsDeadline)
{
    MonotonicClock clock;
    for (const std::int64_t waitNs : {0, 1000, 5'000'000}) {
        const std::int64_t deadline = clock.nowNs() + waitNs;
        clock.waitUntil(deadline);
        EXPECT_GE(clock.nowNs(), deadline) << waitNs << " ns";
    }
}

TEST(MonotonicClock, ALongWaitSleepsInsteadOfSpinning)
{
    // The processor time of this thread grows only while it runs, however loaded the machine.
    const auto threadCpuNs = [] {
        timespec spent{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &spent);
        return std::int64_t{spent.tv_sec} * 1'000'000'000 + spent.tv_nsec;
    };
    constexpr std::int64_t kWaitNs = 50'000'000;
    MonotonicClock clock;
    const std::int64_t cpuBefore = threadCpuNs();
    clock.waitUntil(clock.nowNs() + kWaitNs);
    EXPECT_LT(threadCpuNs() - cpuBefore, kWaitNs / 5);
}

} // namespace
} // namespace torvane
