// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/measure/frame_measures.h"
#include "core/text/local_time.h"

#include <cstdint>
#include <optional>
#include <string>

namespace torvane {

// The data logger's lines: one per frame with its measurements, for long records of a slow
// signal. UTF-8, LF line ends, a comma between fields, a point before the decimals whatever the
// regional settings. Columns: the frame's number from 0; the start of its sampling in seconds
// since the first frame's, six decimals; vmin, vmax, vpp, vmean and vrms in volts, two decimals;
// frequency_hz and duty_percent with one decimal, period_ms with three; late_samples; clock, the
// local date and time of the frame's start as isoLocalTime writes it. A value that cannot be
// measured is an empty field.
std::string loggerCsvHeader();

// What one line says about its frame.
struct LoggerLine {
    std::int64_t frame = 0;
    std::int64_t sinceFirstNs = 0; // from the first frame's start of sampling to this one's
    FrameMeasures measures;
    std::optional<std::int64_t> lateSamples; // empty where the frame was not paced
    LocalTime clock;                         // the wall clock at the frame's start
};

// Appends the line, its newline included.
void appendLoggerLine(std::string& csv, const LoggerLine& line);

} // namespace torvane
