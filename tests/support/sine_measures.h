// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/measure/frame_measures.h"

namespace torvane::testing {

// The measures of the simulated converter's default input, a 250 Hz sine of 2 V around 2.56 V,
// as one frame gives them: the values the readouts and the logger's lines are written from.
inline FrameMeasures sineMeasures()
{
    return {.vmaxV = 4.56,
            .vminV = 0.56,
            .vccV = 4.0,
            .vmoyV = 2.5642,
            .veffV = 2.92779,
            .frequenceHz = 250.004,
            .periodeMs = 3.99994,
            .rapportCycliquePct = 49.96};
}

} // namespace torvane::testing
