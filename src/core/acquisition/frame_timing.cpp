// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/acquisition/frame_timing.h"

#include "core/scope_state.h"
#include "core/text/plain_number.h"
#include "core/time_units.h"

namespace torvane {

namespace {

constexpr int kMsDecimals = 3;
constexpr int kIntervalsPerFrame = kSamplesPerFrame - 1;

} // namespace

std::chrono::duration<double, std::micro> FrameTiming::took() const
{
    return std::chrono::nanoseconds{endNs - startNs};
}

double FrameTiming::usPerSample() const
{
    return static_cast<double>(lastStartNs - startNs) / kNsPerUs / kIntervalsPerFrame;
}

std::string frameTimingLine(const FrameTiming& frame)
{
    return "torvane: frame sampled in " +
           fixedDecimals(frame.took().count() / kUsPerMs, kMsDecimals) + " ms, " +
           fixedDecimals(frame.usPerSample(), kUsDecimals) + " us per sample, " +
           fixedPoint(frame.lateSamples, 0) +
           (frame.lateSamples == 1 ? " late sample\n" : " late samples\n");
}

} // namespace torvane
