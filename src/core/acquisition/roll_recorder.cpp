// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/acquisition/roll_recorder.h"

#include "core/time_units.h"

#include <algorithm>

namespace torvane {

namespace {

// Keeps the last screenful of a rolling trace in two rings: one of figures per column, one of raw
// samples by sequence number. Each new time is turned into a column number, the columns passed
// over are emptied, and a sample then goes into both rings. A column remembers the number of its
// first sample, and through it the samples on screen are found again. demarre has to come first,
// since the column arithmetic divides by msDiv_.
const ColonneDefilement kColonneVide{};

} // namespace

std::size_t Defilement::indexDe(std::int64_t k)
{
    // Columns count up from 0 and never go below it.
    return static_cast<std::size_t>(k % kScreenPx);
}

void Defilement::demarre(std::int64_t t0Ns, std::int32_t msDiv)
{
    t0Ns_ = t0Ns;
    msDiv_ = msDiv;
    recente_ = 0;
    colonnes_.fill(Colonne{});
    decalagesNs_.clear();
    valeurs_.clear();
    echantillonsPris_ = 0;
}

std::int64_t Defilement::colonneDe(std::int64_t tNs) const
{
    // (t − t0) × 38 / (msDiv × 10^6) in whole numbers: exact at any age of the roll (a year of it
    // is 3.2 × 10^16 ns, × 38 still far below 2^63).
    return (tNs - t0Ns_) * kDivisionPx / (std::int64_t{msDiv_} * kNsPerMs);
}

std::int64_t Defilement::debutColonneNs(std::int64_t colonne) const
{
    // Rounded up, so that the column a time falls in begins at or before it.
    const std::int64_t span = std::int64_t{msDiv_} * kNsPerMs;
    // At 20 ms a division, column 1 begins at 526,315.8 ns, given here as 526,316: colonneDe puts
    // 526,315 in column 0 and 526,316 in column 1.
    return t0Ns_ + (colonne * span + kDivisionPx - 1) / kDivisionPx;
}

void Defilement::avanceA(std::int64_t k)
{
    // The columns passed over are emptied, at most the screen's width of them.
    const std::int64_t premiere = std::max(recente_ + 1, k - (kScreenPx - 1));
    for (std::int64_t c = premiere; c <= k; ++c) {
        // The count so far is the number the next sample will get, so the columns must advance
        // before ajoute raises it.
        colonne(c) = Colonne{.figures = {}, .premierEchantillon = echantillonsPris_};
    }
    recente_ = std::max(recente_, k);
}

void Defilement::avanceJusqua(std::int64_t tNs)
{
    avanceA(colonneDe(tNs));
}

void Defilement::ajoute(std::int64_t tNs, std::int32_t valeur)
{
    const std::int64_t k = colonneDe(tNs);
    avanceA(k);
    ColonneDefilement& figures = colonne(recente_).figures;
    // Without this, the zeros of an empty column would count as its lowest value.
    if (figures.vide()) {
        figures.plusBas = valeur;
        figures.plusHaut = valeur;
        figures.premier = valeur;
    }
    figures.plusBas = std::min(figures.plusBas, valeur);
    figures.plusHaut = std::max(figures.plusHaut, valeur);
    figures.dernier = valeur;
    figures.somme += valeur;
    ++figures.nombre;

    const auto decalage = static_cast<std::uint32_t>(tNs - debutColonneNs(recente_));
    const auto octet = static_cast<std::uint8_t>(std::clamp(valeur, 0, 255));
    const auto rang = static_cast<std::size_t>(echantillonsPris_ % kMaxSamples);
    // The vectors grow up to kMaxSamples; after that rang stays below their size and the oldest
    // sample is overwritten: number 4,194,304 lands on rank 0.
    if (rang == decalagesNs_.size()) {
        decalagesNs_.push_back(decalage);
        valeurs_.push_back(octet);
    } else {
        decalagesNs_[rang] = decalage;
        valeurs_[rang] = octet;
    }
    ++echantillonsPris_;
}

const ColonneDefilement& Defilement::colonneEcran(std::int32_t x) const
{
    const std::int64_t k = colonneAffichee(x);
    // A negative k has no slot: its remainder would turn into a huge index.
    return k < 0 ? kColonneVide : colonne(k).figures;
}

std::vector<EchantillonDate> Defilement::echantillonsAffiches() const
{
    std::vector<EchantillonDate> affiches;
    // After 5,000,000 samples the oldest one kept is number 805,696; the ranks of earlier ones now
    // hold newer samples.
    const std::int64_t plusAncienGarde =
        std::max<std::int64_t>(0, echantillonsPris_ - static_cast<std::int64_t>(kMaxSamples));
    for (std::int32_t x = 0; x < kScreenPx; ++x) {
        const std::int64_t k = colonneAffichee(x);
        if (k < 0) {
            continue;
        }
        const Colonne& c = colonne(k);
        const std::int64_t debut = debutColonneNs(k);
        const std::int64_t fin = c.premierEchantillon + c.figures.nombre;
        for (std::int64_t n = std::max(c.premierEchantillon, plusAncienGarde); n < fin; ++n) {
            const auto rang = static_cast<std::size_t>(n % kMaxSamples);
            affiches.push_back({.tNs = debut + decalagesNs_[rang], .valeur = valeurs_[rang]});
        }
    }
    return affiches;
}

} // namespace torvane
