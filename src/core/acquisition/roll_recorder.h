// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/scope_state.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace torvane {

// What one column of the rolling display holds: every sample taken during its time, as their
// lowest, highest, first, last and sum. A column no sample fell in is empty.
struct ColonneDefilement {
    std::int32_t nombre = 0;
    std::int32_t plusBas = 0;
    std::int32_t plusHaut = 0;
    std::int32_t premier = 0;
    std::int32_t dernier = 0;
    std::int64_t somme = 0;

    bool vide() const { return nombre == 0; }
    double moyenne() const { return static_cast<double>(somme) / nombre; }
};

// One sample of the roll with the time it was taken, on the roll's time line.
struct EchantillonDate {
    std::int64_t tNs;
    std::int32_t valeur;
};

// The rolling display's memory: the screen's kScreenPx columns, the newest at the right edge,
// and the samples they show with their times, nothing older. Column k of a roll started at t0
// holds the samples taken from t0 + k × columnNs on, for k = 0, 1, 2, …; a column is computed
// from the time, never counted, so that the columns keep to the clock however long the roll runs.
class Defilement {
public:
    // More samples than this are not kept for saving, the oldest going first: a screen of 100 s
    // at 19,000 samples a second holds 1.9 million, and a free-running port may give twice as
    // many. The columns' figures are kept whatever the count.
    static constexpr std::size_t kMaxSamples = std::size_t{4} << 20;

    // An empty roll from t0Ns on, at msDiv milliseconds a division.
    void demarre(std::int64_t t0Ns, std::int32_t msDiv);

    // A sample taken at tNs (t0Ns or later; times never go back). Its column becomes the newest,
    // and the columns it passes over without a sample stay empty.
    void ajoute(std::int64_t tNs, std::int32_t valeur);
    // The time has reached tNs: its column becomes the newest, empty if no sample came in it.
    void avanceJusqua(std::int64_t tNs);

    std::int32_t msDiv() const { return msDiv_; }
    std::int64_t t0Ns() const { return t0Ns_; }
    // The column of the roll that the time falls in.
    std::int64_t colonneDe(std::int64_t tNs) const;
    // When column k of the roll begins.
    std::int64_t debutColonneNs(std::int64_t colonne) const;
    // The newest column of the roll, the one at the screen's right edge.
    std::int64_t colonneRecente() const { return recente_; }
    // The roll's column that screen column x (0..kScreenPx − 1) shows.
    std::int64_t colonneAffichee(std::int32_t x) const { return recente_ - (kScreenPx - 1) + x; }
    // What screen column x shows; empty left of the roll's start.
    const ColonneDefilement& colonneEcran(std::int32_t x) const;
    // The samples the screen shows, oldest first, as many as are kept.
    std::vector<EchantillonDate> echantillonsAffiches() const;

private:
    struct Colonne {
        ColonneDefilement figures;
        std::int64_t premierEchantillon = 0; // the sequence number of its first sample
    };

    Colonne& colonne(std::int64_t k) { return colonnes_[indexDe(k)]; }
    const Colonne& colonne(std::int64_t k) const { return colonnes_[indexDe(k)]; }
    static std::size_t indexDe(std::int64_t k);
    void avanceA(std::int64_t colonne);

    std::int64_t t0Ns_ = 0;
    std::int32_t msDiv_ = 0;
    std::int64_t recente_ = 0;
    std::array<Colonne, kScreenPx> colonnes_{};
    // The samples, by sequence number modulo kMaxSamples: each one's time from the start of its
    // column (under 2^32 ns: a column lasts 263 ms at most), and its value (1..128). Five bytes a
    // sample: a screen of them fits in 20 MiB.
    std::vector<std::uint32_t> decalagesNs_;
    std::vector<std::uint8_t> valeurs_;
    std::int64_t echantillonsPris_ = 0;
};

} // namespace torvane
