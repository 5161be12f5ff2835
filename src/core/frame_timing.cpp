// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/frame_timing.h"

#include "core/plain_number.h"
#include "core/scope_state.h"

namespace torvane {

namespace {

constexpr double kUsPerMs = 1000.0;
constexpr int kMsDecimals = 3;
constexpr int kUsDecimals = 2;

} // namespace

std::string frameTimingLine(std::chrono::duration<double, std::micro> took)
{
    return "torvane: frame sampled in " + fixedDecimals(took.count() / kUsPerMs, kMsDecimals) +
           " ms, " + fixedDecimals(took.count() / kSamplesPerFrame, kUsDecimals) +
           " us per sample\n";
}

} // namespace torvane
