// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/acquisition/clock.h"
#include "core/acquisition/port.h"
#include "core/acquisition/roll_recorder.h"

#include <cstdint>

namespace torvane {

// Samples the converter for the rolling display, a slice at a time between two turns of the
// message loop, on the port's own time line where it has one (the simulated converter's), else on
// the clock given, as the timed-frame driver does. Paced, the samples fall on a grid of one every
// 2/38 ms from the roll's start; free-running, each follows the last at once. Time the roll was
// not sampled in (the program held up) is skipped, not caught up: its columns stay empty. The
// spin edit's countdown plays no part.
class EchantillonneurDefilement {
public:
    EchantillonneurDefilement(Port& port, Clock& clock, bool cadence);

    // A fresh roll from now on, at msDiv milliseconds a division.
    void demarre(Defilement& roll, std::int32_t msDiv);
    // Takes the samples due from now until dureeNs from now into the roll, each at the time it
    // was taken, then brings the roll's newest column to the time then. Paced, it returns after
    // the last sample due in the slice, without waiting out the rest; on a port too slow for the
    // grid, the samples come late, one after another, until the slice's time is up. A refused
    // port access throws, the samples so far kept.
    void tranche(Defilement& roll, std::int64_t dureeNs);

    std::int64_t nowNs() { return clock_.nowNs(); }

private:
    Port& port_;
    Clock& clock_;
    bool cadence_;
    std::int64_t grilleNs_ = 0; // the grid's origin, the roll's start
    std::int64_t prochain_ = 0; // the grid's index of the next sample due
};

} // namespace torvane
