// SPDX-License-Identifier: GPL-3.0-or-later
// The acquisition's own cost: one frame through the port interface against a port that answers
// at once, the same through the direct I/O port's own checks, and the countdown that paces every
// sample.
#include "bench_support.h"
#include "core/acquisition/acquisition.h"
#include "null_port.h"
#include "ports/direct_io_port.h"

#include <cstdint>

#include <benchmark/benchmark.h>

namespace torvane {
namespace {

void BM_AcquireFrame(benchmark::State& run)
{
    NullPort port;
    SampleBuffer echantillons{};
    for (auto _ : run) {
        acquireFrame(port, kNoCountdown, echantillons);
        benchmark::ClobberMemory();
    }
    run.counters["per_access"] = timePer(kAccessesPerFrame);
}
BENCHMARK(BM_AcquireFrame)->Unit(benchmark::kMillisecond)->Apply(medianOfShortRuns);

// The kernel's side of direct I/O replaced by a machine that answers at once: against
// BM_AcquireFrame, what the direct I/O port adds to each access besides the instruction itself.
struct InstantDirectIo {
    static constexpr bool kHasPortInstructions = true;
    int ioperm(unsigned long, unsigned long, int) { return 0; }
    std::uint8_t inb(std::uint16_t) { return 0x00; }
    void outb(std::uint8_t, std::uint16_t) {}
};

void BM_AcquireFrameDirectIo(benchmark::State& run)
{
    InstantDirectIo machine;
    using InstantPort = BasicDirectIoPort<InstantDirectIo>;
    InstantPort port(InstantPort::requestPermission(machine), machine);
    SampleBuffer echantillons{};
    for (auto _ : run) {
        acquireFrame(port, kNoCountdown, echantillons);
        benchmark::ClobberMemory();
    }
    run.counters["per_access"] = timePer(kAccessesPerFrame);
}
BENCHMARK(BM_AcquireFrameDirectIo)->Unit(benchmark::kMillisecond)->Apply(medianOfShortRuns);

void BM_Countdown(benchmark::State& run)
{
    const auto steps = static_cast<std::int32_t>(run.range(0));
    for (auto _ : run) {
        countdown(steps);
    }
    run.counters["per_step"] = timePer(steps);
}
BENCHMARK(BM_Countdown)
    ->Arg(1'000)
    ->Arg(10'000)
    ->Arg(100'000)
    ->Unit(benchmark::kMicrosecond)
    ->Apply(medianOfShortRuns);

} // namespace
} // namespace torvane
