// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/display/canvas.h"

#include <vector>

namespace torvane::testing {

// What a not-XOR pen of that colour makes of the pixel under it: the colour every drawing test
// works its expected pixels out with, so it is written once.
inline constexpr Rgb notXor(Rgb pen, Rgb under)
{
    return 0xFF000000U | (~(pen ^ under) & 0x00FFFFFFU);
}

// Every pixel of the canvas, row after row: two pictures compare whole.
inline std::vector<Rgb> pixelsOf(const Canvas& canvas)
{
    return {canvas.bits(), canvas.bits() + canvas.width() * canvas.height()};
}

// How many pixels of row y of a picture have the colour: a canvas, or an image of what the window
// shows, whose pixels are of the same kind.
template <typename Picture>
int pixelsOnRow(const Picture& picture, int y, Rgb colour)
{
    int count = 0;
    for (int x = 0; x < picture.width(); ++x) {
        count += static_cast<Rgb>(picture.pixel(x, y)) == colour ? 1 : 0;
    }
    return count;
}

// How many pixels of the whole picture have the colour.
template <typename Picture>
int pixelsOfColour(const Picture& picture, Rgb colour)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        count += pixelsOnRow(picture, y, colour);
    }
    return count;
}

// How many pixels of column x of a picture have the colour.
template <typename Picture>
int pixelsInColumn(const Picture& picture, int x, Rgb colour)
{
    int count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        count += static_cast<Rgb>(picture.pixel(x, y)) == colour ? 1 : 0;
    }
    return count;
}

} // namespace torvane::testing
