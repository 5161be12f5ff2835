// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/frame_timing.h"

#include "core/scope_state.h"

#include <array>
#include <charconv>

namespace torvane {

namespace {

constexpr double kUsPerMs = 1000.0;
constexpr int kMsDecimals = 3;
constexpr int kUsDecimals = 2;

// Unlike printf, to_chars ignores the C library's locale, whose decimal point may be a comma.
std::string fixed(double value, int decimals)
{
    std::array<char, 64> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value,
                                       std::chars_format::fixed, decimals);
    return {text.data(), written.ptr};
}

} // namespace

std::string frameTimingLine(std::chrono::duration<double, std::micro> took)
{
    return "torvane: frame sampled in " + fixed(took.count() / kUsPerMs, kMsDecimals) + " ms, " +
           fixed(took.count() / kSamplesPerFrame, kUsDecimals) + " us per sample\n";
}

} // namespace torvane
