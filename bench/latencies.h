// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <algorithm>
#include <chrono>
#include <vector>

namespace torvane {

// What the window benchmarks say of the latencies they measured: the median and the worst, in
// milliseconds.
struct Latencies {
    double medianMs;
    double worstMs;
};

// Of one or more latencies.
template <typename Duration>
Latencies summarise(std::vector<Duration> times)
{
    const auto milliseconds = [](Duration time) {
        return std::chrono::duration<double, std::milli>(time).count();
    };
    std::sort(times.begin(), times.end());
    return {milliseconds(times[times.size() / 2]), milliseconds(times.back())};
}

} // namespace torvane
