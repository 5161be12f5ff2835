// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/display/canvas.h"
#include "core/text/number_format.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace torvane {

// The plot of the spectrum window: its axes, its grid and the spectra drawn on it, on a canvas of
// kPlotWidthPx × kPlotHeightPx pixels that holds the plot's area alone. The labels of the grid are
// written by the window beside that area, at the positions given here.

// 0 to 9.5 kHz at 20 Hz a pixel on the linear axis: column 475 would be 9.5 kHz itself.
inline constexpr int kPlotWidthPx = 476;
// +10 dBV at row 0 down to −80 dBV at row 270, 3 pixels a dB; 0 to 3 V RMS at 90 pixels a volt.
// No taller: the spectrum window, its frame included, then fits on a screen 768 pixels high.
inline constexpr int kPlotHeightPx = 271;
inline constexpr double kPlotLinearTopHz = 9500.0;
// The logarithmic axis: three decades, from 10 Hz at column 0 to 10 kHz at column 475.
inline constexpr double kPlotLogLowHz = 10.0;
inline constexpr double kPlotLogHighHz = 10000.0;
inline constexpr double kPlotTopDbv = 10.0;
inline constexpr double kPlotBottomDbv = -80.0;
inline constexpr double kPlotTopVeff = 3.0;

enum class EchelleFrequence { Lineaire, Logarithmique };
enum class EchelleNiveau { Dbv, Veff }; // dBV (0 dBV = 1 V RMS), or volts RMS on a linear axis

struct AxesSpectre {
    EchelleFrequence frequence = EchelleFrequence::Lineaire;
    EchelleNiveau niveau = EchelleNiveau::Dbv;
    friend bool operator==(const AxesSpectre&, const AxesSpectre&) = default;
};

// The column of a frequency, unrounded: below 0 left of the axis, at kPlotWidthPx − 1 or beyond
// right of it. On the logarithmic axis 0 Hz and below stand at minus infinity.
double colonneDeFrequence(double hz, EchelleFrequence echelle);
// The frequency at the middle of a column, colonne + 0.5 as colonneDeFrequence gives it: a
// frequency is drawn in its column rounded down, so that the whole column stands from colonne to
// colonne + 1.
double frequenceDeColonne(int colonne, EchelleFrequence echelle);
// The row of a level in volts RMS, unrounded: 0 at the axis's top, kPlotHeightPx − 1 at its
// bottom, beyond either outside it. A level of 0 V stands at plus infinity in dBV.
double ligneDeNiveau(double veffV, EchelleNiveau echelle);

// A line of the grid, and its label where it has one: its column or row, and the label's text
// with the regional decimal separator ("0", "2 k", "0,5"); the lines between labelled ones have
// an empty text.
struct Graduation {
    int position = 0;
    std::string texte;
};
// Linear: every kilohertz, labelled "0", "1 k", ... "9 k". Logarithmic: 10, 20 ... 90, 100, 200
// ... 9000, 10000 Hz, labelled "10", "100", "1 k", "10 k".
std::vector<Graduation> graduationsFrequence(EchelleFrequence echelle);
// dBV: every 10 dB, labelled "+10", "0", "-10" ... "-80". Volts RMS: every 0.5 V, labelled "0",
// "0,5" ... "3".
std::vector<Graduation> graduationsNiveau(EchelleNiveau echelle, const NumberFormat& format);

// A spectrum as the plot reads it, borrowed from a SpectreVeff ({spectre.veff, spectre.pasHz}),
// which the display's room does not know: bin k at k × pasHz, its RMS level in volts.
struct VueSpectre {
    std::span<const double> veff{};
    double pasHz = 0.0;
};

// What the plot shows beside its grid; any of it may be missing, as an empty spectrum.
struct TracesSpectre {
    VueSpectre direct{};          // the frame's spectrum, or the average of the last ones
    VueSpectre crete{};           // the peak hold
    VueSpectre memoire{};         // the memorised trace's spectrum
    std::optional<int> curseur{}; // the cursor's column
};

// The colour the live trace shows in over the screen's background, where its not-XOR pen draws it.
inline constexpr Rgb kTraceOverBackground = rgb(252, 251, 253);

// The whole plot, in the screen's colours and in this stacking order: the background; the grid,
// each line dotted in the graticule's colour; the memorised trace's spectrum in its colour; the
// peak hold in yellow; the spectrum in the colour the live trace shows in, with an opaque pen: a
// not-XOR one would put back each pixel that the polyline passes twice, and the many bins of a
// column would leave it speckled; the cursor's line, red and dashed as the T1 cursor's. Each
// spectrum is a polyline through its bins, from bin 0 (bin 1 on the logarithmic axis) up, each at
// its frequency's column rounded down and its level's row rounded to the nearest, held at the
// axis's top or bottom edge beyond it: where several bins share a column, the polyline runs up
// and down through all of them, so that no line is lost between two columns. Leaves the pen
// solid, in copy mode.
void dessinePlotSpectre(Canvas& canvas, const AxesSpectre& axes, const TracesSpectre& traces);

// The nearest bin to a frequency, within the spectrum; 0 for an empty spectrum.
std::size_t raieDeFrequence(VueSpectre spectre, double frequenceHz);
// The bin under a column: the nearest bin to the column's frequency.
std::size_t raieDeColonne(VueSpectre spectre, int colonne, EchelleFrequence echelle);

} // namespace torvane
