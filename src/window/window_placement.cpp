// SPDX-License-Identifier: GPL-3.0-or-later
#include "window/window_placement.h"

#include <algorithm>

namespace torvane {

namespace {

// start, moved into first..last − length + 1, or to first when length does not fit.
int within(int start, int length, int first, int last)
{
    return std::max(first, std::min(start, last - length + 1));
}

} // namespace

QPoint placeBeside(const QRect& beside, const QSize& frame, const QRect& available)
{
    const int right = beside.right() + 1;
    const int x =
        right + frame.width() - 1 <= available.right() ? right : beside.left() - frame.width();
    return {within(x, frame.width(), available.left(), available.right()),
            within(beside.top(), frame.height(), available.top(), available.bottom())};
}

} // namespace torvane
