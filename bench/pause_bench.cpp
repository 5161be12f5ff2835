// SPDX-License-Identifier: GPL-3.0-or-later
// The pause between frames, `attendre`, on the real main window: how long a pause of 100 ms
// lasts, and that a pause of 0 handles the messages already waiting and returns.
#include "null_port.h"
#include "window/tform1.h"

#include <algorithm>
#include <chrono>

#include <QCoreApplication>
#include <QMetaObject>

#include <benchmark/benchmark.h>

namespace torvane {
namespace {

using Clock = std::chrono::steady_clock;

constexpr int kPauses = 15;

double milliseconds(Clock::duration time)
{
    return std::chrono::duration<double, std::milli>(time).count();
}

void BM_Attendre(benchmark::State& run)
{
    const auto ms = static_cast<std::int32_t>(run.range(0));
    NullPort port;
    TForm1 form(port, {});
    for (auto _ : run) {
        Clock::duration shortest = Clock::duration::max();
        Clock::duration longest = Clock::duration::zero();
        int handled = 0;
        for (int pause = 0; pause < kPauses; ++pause) {
            QMetaObject::invokeMethod(
                &form, [&handled] { ++handled; }, Qt::QueuedConnection);
            const auto start = Clock::now();
            form.attendre(ms);
            const auto took = Clock::now() - start;
            shortest = std::min(shortest, took);
            longest = std::max(longest, took);
        }
        run.counters["shortest_ms"] = milliseconds(shortest);
        run.counters["longest_ms"] = milliseconds(longest);
        run.counters["handled_per_pause"] = static_cast<double>(handled) / kPauses;
    }
}
BENCHMARK(BM_Attendre)->Arg(0)->Arg(100)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
} // namespace torvane
