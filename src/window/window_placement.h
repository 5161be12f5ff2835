// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

namespace torvane {

// Where a window whose frame is `frame` big stands beside the main window's frame `beside`: to
// its right where the available area has room, else to its left, at the same height; moved back
// inside the available area as far as it goes, its top-left corner first when it is too big.
QPoint placeBeside(const QRect& beside, const QSize& frame, const QRect& available);

} // namespace torvane
