// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/scope_state.h"

#include <cstdint>
#include <span>
#include <string>

namespace torvane {

// The frame as comma-separated values for spreadsheets and scripts: UTF-8, LF line ends, a
// header line, then one line per sample with its index, its time in milliseconds as the time base
// presumes it (index × 2/38 ms, 6 decimals), the stored value and that value in volts (0.04 V a
// step, 2 decimals). The numbers never depend on the regional settings: a point before the
// decimals, no grouping. Several frames in one file carry a first column with the frame's number.
enum class FrameColumn { Without, With };

std::string frameCsvHeader(FrameColumn frameColumn);

// Appends the columns of one sample after any frame column, its newline included: its index, its
// time in milliseconds as the caller has written it, its value and that value in volts.
void appendSampleLine(std::string& csv, std::int64_t index, const std::string& timeMs,
                      std::int32_t value);

// Appends the lines of one frame, without the header; frameNumber is written only With it.
void appendFrameCsv(std::string& csv, Frame frame, FrameColumn frameColumn,
                    std::int64_t frameNumber = 0);

// The header and the lines of a single frame.
std::string frameCsv(Frame frame);

} // namespace torvane
