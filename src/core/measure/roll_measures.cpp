// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/measure/roll_measures.h"

#include "core/acquisition/roll_time_base.h"
#include "core/frame_units.h"
#include "core/time_units.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace torvane {

std::optional<FrameMeasures> mesureDefilement(const Defilement& roll)
{
    // The crossings' times need the means one column's time apart: the columns of a hold-up, empty
    // between two that hold samples, would shorten every period across them. The newest run of
    // columns is measured, passing over the empty ones the time has reached at the right edge.
    std::int32_t fin = kScreenPx;
    while (fin > 0 && roll.colonneEcran(fin - 1).vide()) {
        --fin;
    }
    std::int32_t debut = fin;
    while (debut > 0 && !roll.colonneEcran(debut - 1).vide()) {
        --debut;
    }
    if (debut == fin) {
        return std::nullopt;
    }
    std::vector<std::int32_t> moyennes;
    moyennes.reserve(static_cast<std::size_t>(fin - debut));
    for (std::int32_t x = debut; x < fin; ++x) {
        moyennes.push_back(static_cast<std::int32_t>(std::lround(roll.colonneEcran(x).moyenne())));
    }
    return mesureEchantillons(moyennes, rollColumnNs(roll.msDiv()) / kNsPerUs);
}

std::optional<double> intervalleMoyenDefilementUs(const Defilement& roll)
{
    std::int64_t echantillons = 0;
    std::int64_t colonnes = 0;
    for (std::int32_t x = 0; x < kScreenPx; ++x) {
        const ColonneDefilement& colonne = roll.colonneEcran(x);
        echantillons += colonne.nombre;
        colonnes += colonne.vide() ? 0 : 1;
    }
    if (echantillons == 0) {
        return std::nullopt;
    }
    return static_cast<double>(colonnes) * rollColumnNs(roll.msDiv()) / kNsPerUs /
           static_cast<double>(echantillons);
}

std::optional<double> tensionEnColonneDefilement(const Defilement& roll, std::int32_t x)
{
    if (x < 0 || x >= kScreenPx || roll.colonneEcran(x).vide()) {
        return std::nullopt;
    }
    return roll.colonneEcran(x).moyenne() * kVoltsPerStep;
}

} // namespace torvane
