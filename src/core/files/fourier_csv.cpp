// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/fourier_csv.h"

#include "core/frame_units.h"
#include "core/text/plain_number.h"

namespace torvane {

namespace {

constexpr int kHertzDecimals = 3;
constexpr int kDbvDecimals = 3;
// A tenth of a microvolt: below the converter's step of 40 mV by far, so that the levels of the
// smallest leaks of the window still read.
constexpr int kVeffDecimals = 7;

} // namespace

std::string spectreCsv(const SpectreVeff& spectre)
{
    std::string csv = "frequency_hz,magnitude_dbv,magnitude_vrms\n";
    for (std::size_t k = 0; k < spectre.veff.size(); ++k) {
        const double veff = spectre.veff[k];
        csv += fixedDecimals(static_cast<double>(k) * spectre.pasHz, kHertzDecimals);
        csv += ',';
        if (veff > 0.0) {
            csv += fixedDecimals(decibels(veff), kDbvDecimals);
        }
        csv += ',';
        csv += fixedDecimals(veff, kVeffDecimals);
        csv += '\n';
    }
    return csv;
}

} // namespace torvane
