// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/acquisition/roll_sampler.h"

#include "core/acquisition/acquisition.h"
#include "core/acquisition/time_base.h"
#include "core/frame_units.h"
#include "core/time_units.h"

#include <algorithm>

namespace torvane {

namespace {

// The grid's index of the first sample due at or after tNs, from the grid's origin.
std::int64_t premierDu(std::int64_t origineNs, std::int64_t tNs)
{
    // sampleOffsetNs(n) = n × 10^6 / 19 rounded down: the first n whose offset reaches t − origin.
    const std::int64_t ecart = tNs - origineNs;
    std::int64_t n = ecart * kSamplesPerMs / kNsPerMs;
    while (sampleOffsetNs(n) < ecart) {
        ++n;
    }
    return n;
}

} // namespace

EchantillonneurDefilement::EchantillonneurDefilement(Port& port, Clock& clock, bool cadence)
    : port_(port)
    , clock_(port.timeLine() != nullptr ? *port.timeLine() : clock)
    , cadence_(cadence)
{}

void EchantillonneurDefilement::demarre(Defilement& roll, std::int32_t msDiv)
{
    grilleNs_ = clock_.nowNs();
    prochain_ = 0;
    roll.demarre(grilleNs_, msDiv);
}

void EchantillonneurDefilement::tranche(Defilement& roll, std::int64_t dureeNs)
{
    const std::int32_t sansDecompte = countdownLength(kNoCountdown);
    const std::int64_t debutNs = clock_.nowNs();
    const std::int64_t finNs = debutNs + dureeNs;
    if (cadence_) {
        // The samples due while the roll was held up are gone: the grid goes on from now.
        prochain_ = std::max(prochain_, premierDu(grilleNs_, debutNs));
        for (;;) {
            const std::int64_t dueNs = grilleNs_ + sampleOffsetNs(prochain_);
            // A port too slow for the grid makes every sample late: those still due when the
            // slice's time is up wait for the next slice, which skips them as held-up time, so
            // that the message loop gets its turn on time.
            if (dueNs >= finNs || clock_.nowNs() >= finNs) {
                break;
            }
            clock_.waitUntil(dueNs);
            const std::int64_t priseNs = clock_.nowNs();
            roll.ajoute(priseNs, readSample(port_, sansDecompte));
            ++prochain_;
        }
    } else {
        for (std::int64_t priseNs = debutNs; priseNs < finNs; priseNs = clock_.nowNs()) {
            roll.ajoute(priseNs, readSample(port_, sansDecompte));
        }
    }
    roll.avanceJusqua(clock_.nowNs());
}

} // namespace torvane
