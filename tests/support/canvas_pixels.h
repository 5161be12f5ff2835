// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/canvas.h"

#include <vector>

namespace torvane::testing {

// Every pixel of the canvas, row after row: two pictures compare whole.
inline std::vector<Rgb> pixelsOf(const Canvas& canvas)
{
    return {canvas.bits(), canvas.bits() + canvas.width() * canvas.height()};
}

} // namespace torvane::testing
