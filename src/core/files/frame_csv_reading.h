// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/files/frame_reading.h"

#include <string_view>

namespace torvane {

// The first frame of a file of comma-separated values as this program writes them (frame_csv.h),
// with or without the frame column, or as a spreadsheet or an editor saves such a file again: a
// UTF-8 byte-order mark before the header, lines ended by CR LF, spaces around the fields, and
// blank lines, which are left. The samples must follow each other from 0, at 19 a millisecond
// within 1 %, up to 2800 of them, and none may come a sample and a half or more after the one
// before, past the first two (a rolling display saved with a gap is no frame); each value must be a
// whole number, and is limited to 1..128 however far beyond it lies. The volts column is not read:
// the value is the exact one. Reading stops at the first line of another frame, whose number is
// told apart as written, so that `text` may be the beginning of a longer file that holds that line.
// A refusal says what the file should hold: the header, a point before the decimals, whole values
// of 1..128.
FrameReading readFrameCsv(std::string_view text);

} // namespace torvane
