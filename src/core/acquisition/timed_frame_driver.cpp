// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/acquisition/timed_frame_driver.h"

#include "core/acquisition/time_base.h"
#include "core/text/plain_number.h"
#include "core/time_units.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <utility>

namespace torvane {

namespace {

// Samples whole frames against a clock and puts their timing into words. acquire reads the samples
// one after another, waits between them when paced, and gathers the start, the end, the shortest
// sample and the late count in a FrameTiming. That record goes to sayAfter, which picks the lines
// to send through say_, and then back to the caller. Flags kept from frame to frame hold the
// pacing and lateness reports to one each.
std::string microseconds(double us)
{
    return fixedDecimals(us, kUsDecimals) + " us";
}

std::string shortestInterval(const FrameTiming& frame)
{
    return microseconds(static_cast<double>(frame.shortestSampleNs) / kNsPerUs);
}

} // namespace

// fputs adds no newline, so the line must bring its own.
bool TimedFrameDriver::sayOnStandardError(const std::string& line)
{
    return std::fputs(line.c_str(), stderr) != EOF;
}

// The port and the clock are held by reference and must outlive the driver.
TimedFrameDriver::TimedFrameDriver(Port& port, Clock& clock, Options options, Say say)
    : port_(port)
    , clock_(port.timeLine() != nullptr ? *port.timeLine() : clock)
    , options_(options)
    , say_(std::move(say))
{}

FrameTiming TimedFrameDriver::acquire(std::int32_t spinValue, SampleBuffer& echantillons)
{
    const std::int32_t steps = countdownLength(spinValue);
    FrameTiming frame;
    frame.shortestSampleNs = std::numeric_limits<std::int64_t>::max();
    std::int64_t startNs = clock_.nowNs();
    frame.startNs = startNs;
    for (int i = 0;; ++i) {
        echantillons[static_cast<std::size_t>(i)] = readSample(port_, steps);
        const std::int64_t endNs = clock_.nowNs();
        // Taken before any wait, so that it measures what the accesses and countdown cost, not the
        // pace.
        frame.shortestSampleNs = std::min(frame.shortestSampleNs, endNs - startNs);
        if (i + 1 == kSamplesPerFrame) {
            frame.lastStartNs = startNs;
            frame.endNs = endNs;
            break;
        }
        startNs = endNs;
        if (options_.pacing) {
            // Counted from the frame's start rather than from the last sample, so neither delays
            // nor rounding add up: samples 1, 2 and 3 are due at 52,631, 105,263 and 157,894 ns.
            const std::int64_t dueNs = frame.startNs + sampleOffsetNs(i + 1);
            if (endNs < dueNs) {
                clock_.waitUntil(dueNs);
                startNs = clock_.nowNs();
            }
            if (startNs - dueNs > kLateAfterNs) {
                ++frame.lateSamples;
            }
        }
    }
    sayAfter(frame);
    return frame;
}

void TimedFrameDriver::sayAfter(const FrameTiming& frame)
{
    // say_ is not called at all with timing off, and one failed write turns it off for the
    // driver's life.
    if (options_.timing && !say_(frameTimingLine(frame))) {
        options_.timing = false;
    }
    if (options_.reportPacing && !firstFrameDone_) {
        say_("torvane: " + pacingReport(frame) + '\n');
    }
    firstFrameDone_ = true;
    if (options_.pacing && frame.lateSamples > 0 && !lateSaid_) {
        say_("torvane: " + lateSamplesReport(frame) + '\n');
        lateSaid_ = true;
    }
}

std::string pacingReport(const FrameTiming& frame)
{
    // One sample quick enough is taken as proof that the port can keep the pace: 52,631 ns passes,
    // 52,632 does not.
    if (static_cast<double>(frame.shortestSampleNs) > kUsPerSample * kNsPerUs) {
        return "not paced: the port allows " + shortestInterval(frame) +
               " per sample at shortest, more than " + microseconds(kUsPerSample);
    }
    return "paced: " + microseconds(kUsPerSample) + " per sample";
}

std::string lateSamplesReport(const FrameTiming& frame)
{
    return fixedPoint(frame.lateSamples, 0) + " of " + fixedPoint(kSamplesPerFrame, 0) +
           " samples came late in a frame: the shortest interval the port allows is " +
           shortestInterval(frame) + ", the pace " + microseconds(kUsPerSample);
}

} // namespace torvane
