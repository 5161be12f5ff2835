// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/measure/roll_measures.h"

#include "core/acquisition/roll_time_base.h"
#include "core/frame_units.h"
#include "core/time_units.h"

#include <cmath>
#include <vector>

namespace torvane {

std::optional<FrameMeasures> mesureDefilement(const Defilement& roll)
{
    std::vector<std::int32_t> moyennes;
    moyennes.reserve(kScreenPx);
    for (std::int32_t x = 0; x < kScreenPx; ++x) {
        const ColonneDefilement& colonne = roll.colonneEcran(x);
        if (!colonne.vide()) {
            moyennes.push_back(static_cast<std::int32_t>(std::lround(colonne.moyenne())));
        }
    }
    if (moyennes.empty()) {
        return std::nullopt;
    }
    return mesureEchantillons(moyennes, rollColumnNs(roll.msDiv()) / kNsPerUs);
}

std::optional<double> tensionEnColonneDefilement(const Defilement& roll, std::int32_t x)
{
    if (x < 0 || x >= kScreenPx || roll.colonneEcran(x).vide()) {
        return std::nullopt;
    }
    return roll.colonneEcran(x).moyenne() * kVoltsPerStep;
}

} // namespace torvane
