// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/frame_csv.h"

#include "core/frame_units.h"
#include "core/text/plain_number.h"

namespace torvane {

namespace {

// Sample i lies at i / kSamplesPerMs ms.
constexpr int kTimeDecimals = 6;
constexpr std::int64_t kMillionths = 1'000'000;

// i / 19 in millionths of a millisecond, rounded to the nearest; i × 10^6 / 19 is never a half,
// so the rounding needs no tie rule.
std::int64_t timeInMillionthsOfMs(std::int64_t index)
{
    return (2 * index * kMillionths + kSamplesPerMs) / (2 * kSamplesPerMs);
}

} // namespace

std::string frameCsvHeader(FrameColumn frameColumn)
{
    return std::string(frameColumn == FrameColumn::With ? "frame," : "") +
           "sample,time_ms,value,volts\n";
}

void appendSampleLine(std::string& csv, std::int64_t index, const std::string& timeMs,
                      std::int32_t value)
{
    appendInteger(csv, index);
    csv += ',';
    csv += timeMs;
    csv += ',';
    appendInteger(csv, value);
    csv += ',';
    csv += fixedPoint(std::int64_t{value} * kCentivoltsPerStep, kVoltDecimals);
    csv += '\n';
}

void appendFrameCsv(std::string& csv, Frame frame, FrameColumn frameColumn,
                    std::int64_t frameNumber)
{
    for (std::size_t i = 0; i < frame.size(); ++i) {
        if (frameColumn == FrameColumn::With) {
            appendInteger(csv, frameNumber);
            csv += ',';
        }
        const auto index = static_cast<std::int64_t>(i);
        appendSampleLine(csv, index, fixedPoint(timeInMillionthsOfMs(index), kTimeDecimals),
                         frame[i]);
    }
}

std::string frameCsv(Frame frame)
{
    std::string csv = frameCsvHeader(FrameColumn::Without);
    appendFrameCsv(csv, frame, FrameColumn::Without);
    return csv;
}

} // namespace torvane
