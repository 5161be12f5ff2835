// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/frame_csv.h"

#include "core/frame_units.h"
#include "core/text/plain_number.h"

#include <charconv>

namespace torvane {

namespace {

// Sample i lies at i / kSamplesPerMs ms.
constexpr int kTimeDecimals = 6;
constexpr std::int64_t kMillionths = 1'000'000;

void appendInteger(std::string& out, std::int64_t value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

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

void appendFrameCsv(std::string& csv, Frame frame, FrameColumn frameColumn,
                    std::int64_t frameNumber)
{
    for (std::size_t i = 0; i < frame.size(); ++i) {
        if (frameColumn == FrameColumn::With) {
            appendInteger(csv, frameNumber);
            csv += ',';
        }
        const auto index = static_cast<std::int64_t>(i);
        appendInteger(csv, index);
        csv += ',';
        csv += fixedPoint(timeInMillionthsOfMs(index), kTimeDecimals);
        csv += ',';
        appendInteger(csv, frame[i]);
        csv += ',';
        csv += fixedPoint(std::int64_t{frame[i]} * kCentivoltsPerStep, kVoltDecimals);
        csv += '\n';
    }
}

std::string frameCsv(Frame frame)
{
    std::string csv = frameCsvHeader(FrameColumn::Without);
    appendFrameCsv(csv, frame, FrameColumn::Without);
    return csv;
}

} // namespace torvane
