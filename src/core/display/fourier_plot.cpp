// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/display/fourier_plot.h"

#include "core/display/screen.h"
#include "core/frame_units.h"

#include <cmath>
#include <limits>
#include <utility>

namespace torvane {

namespace {

constexpr int kLastColumn = kPlotWidthPx - 1;
constexpr int kLastRow = kPlotHeightPx - 1;
// The middle of a column, where frequenceDeColonne reads it.
constexpr double kMiddleOfColumn = 0.5;

constexpr double kRowsPerDb = kLastRow / (kPlotTopDbv - kPlotBottomDbv);
constexpr double kRowsPerVolt = kLastRow / kPlotTopVeff;

// The grid: every kilohertz on the linear axis, the 1-2-...-9 steps of each decade on the
// logarithmic one; every 10 dB, or every half volt.
constexpr int kLinearGridHz = 1000;
constexpr int kLinearGridLines = 10; // 0 to 9 kHz, 9.5 kHz being the axis's end
constexpr int kStepsPerDecade = 9;
constexpr int kGridStepDb = 10;
constexpr double kGridStepVolts = 0.5;
constexpr int kKilo = 1000;

// Spectra reach this far beyond either side of the canvas before they are held, so that every
// segment crossing an edge keeps its slope while no column converted to int can overflow.
constexpr int kColumnMargin = kPlotWidthPx;

double decadesOfLogAxis()
{
    return std::log10(kPlotLogHighHz / kPlotLogLowHz);
}

// An already rounded value as an int held within lowest..highest: an infinity, or a huge value,
// is held at the edge before any conversion, and NaN goes to lowest.
int heldWithin(double rounded, int lowest, int highest)
{
    if (!(rounded > lowest)) {
        return lowest;
    }
    if (!(rounded < highest)) {
        return highest;
    }
    return static_cast<int>(rounded);
}

int drawnColumn(double hz, EchelleFrequence echelle)
{
    return heldWithin(std::floor(colonneDeFrequence(hz, echelle)), -kColumnMargin,
                      kPlotWidthPx + kColumnMargin);
}

int drawnRow(double veffV, EchelleNiveau echelle)
{
    return heldWithin(std::round(ligneDeNiveau(veffV, echelle)), 0, kLastRow);
}

double rowOfDbv(double dbv)
{
    return (kPlotTopDbv - dbv) * kRowsPerDb;
}

// "+10", "0", "-10": the sign of the levels above 0 dBV told as the ones below.
std::string signedInteger(int value)
{
    std::string text = value > 0 ? "+" : "";
    text += IntToStr(value);
    return text;
}

std::string kiloText(int kilo)
{
    return kilo == 0 ? "0" : IntToStr(kilo) + " k";
}

void drawSpectrum(Canvas& canvas, const VueSpectre& spectre, const AxesSpectre& axes, Pen pen)
{
    // 0 Hz stands at minus infinity on the logarithmic axis.
    const std::size_t first = axes.frequence == EchelleFrequence::Logarithmique ? 1 : 0;
    if (spectre.veff.size() <= first) {
        return;
    }
    canvas.pen = pen;
    const auto pointOf = [&](std::size_t k) {
        return Point{drawnColumn(static_cast<double>(k) * spectre.pasHz, axes.frequence),
                     drawnRow(spectre.veff[k], axes.niveau)};
    };
    Point last = pointOf(first);
    canvas.MoveTo(last.x, last.y);
    for (std::size_t k = first + 1; k < spectre.veff.size() && last.x < kPlotWidthPx; ++k) {
        last = pointOf(k);
        canvas.LineTo(last.x, last.y);
    }
    // The polyline leaves out its end point: the last bin's own pixel, where it lies on the plot.
    if (last.x < kPlotWidthPx) {
        canvas.LineTo(last.x + 1, last.y);
    }
}

} // namespace

double colonneDeFrequence(double hz, EchelleFrequence echelle)
{
    if (echelle == EchelleFrequence::Lineaire) {
        // Multiplied first, so that each whole kilohertz falls exactly on its column.
        return hz * kLastColumn / kPlotLinearTopHz;
    }
    if (!(hz > 0.0)) {
        return -std::numeric_limits<double>::infinity();
    }
    return kLastColumn * std::log10(hz / kPlotLogLowHz) / decadesOfLogAxis();
}

double frequenceDeColonne(int colonne, EchelleFrequence echelle)
{
    const double milieu = colonne + kMiddleOfColumn;
    if (echelle == EchelleFrequence::Lineaire) {
        return milieu * kPlotLinearTopHz / kLastColumn;
    }
    return kPlotLogLowHz * std::pow(10.0, milieu * decadesOfLogAxis() / kLastColumn);
}

double ligneDeNiveau(double veffV, EchelleNiveau echelle)
{
    if (echelle == EchelleNiveau::Veff) {
        return (kPlotTopVeff - veffV) * kRowsPerVolt;
    }
    if (!(veffV > 0.0)) {
        return std::numeric_limits<double>::infinity();
    }
    return rowOfDbv(decibels(veffV));
}

std::vector<Graduation> graduationsFrequence(EchelleFrequence echelle)
{
    std::vector<Graduation> graduations;
    if (echelle == EchelleFrequence::Lineaire) {
        for (int kilo = 0; kilo < kLinearGridLines; ++kilo) {
            graduations.push_back({drawnColumn(kilo * kLinearGridHz, echelle), kiloText(kilo)});
        }
        return graduations;
    }
    for (auto decade = static_cast<int>(kPlotLogLowHz); decade < kPlotLogHighHz; decade *= 10) {
        for (int step = 1; step <= kStepsPerDecade; ++step) {
            std::string texte;
            if (step == 1) {
                texte = decade < kKilo ? IntToStr(decade) : kiloText(decade / kKilo);
            }
            graduations.push_back({drawnColumn(step * decade, echelle), std::move(texte)});
        }
    }
    const auto top = static_cast<int>(kPlotLogHighHz);
    graduations.push_back({drawnColumn(top, echelle), kiloText(top / kKilo)});
    return graduations;
}

std::vector<Graduation> graduationsNiveau(EchelleNiveau echelle, const NumberFormat& format)
{
    std::vector<Graduation> graduations;
    if (echelle == EchelleNiveau::Dbv) {
        for (auto dbv = static_cast<int>(kPlotTopDbv); dbv >= kPlotBottomDbv; dbv -= kGridStepDb) {
            graduations.push_back(
                {heldWithin(std::round(rowOfDbv(dbv)), 0, kLastRow), signedInteger(dbv)});
        }
        return graduations;
    }
    // Counted in half volts, each of which a double holds exactly.
    const auto steps = static_cast<int>(kPlotTopVeff / kGridStepVolts);
    for (int step = 0; step <= steps; ++step) {
        const double volts = step * kGridStepVolts;
        graduations.push_back({drawnRow(volts, echelle), FormatFloat("0.#", volts, format)});
    }
    return graduations;
}

void dessinePlotSpectre(Canvas& canvas, const AxesSpectre& axes, const TracesSpectre& traces)
{
    // Opaque dots and dashes: their gaps show the background.
    canvas.brush.color = kBackground;
    canvas.FillRect(0, 0, canvas.width(), canvas.height());

    canvas.pen = Pen{kGraticule, PenStyle::Dot, PenMode::Copy};
    for (const Graduation& graduation : graduationsFrequence(axes.frequence)) {
        canvas.MoveTo(graduation.position, 0);
        canvas.LineTo(graduation.position, canvas.height());
    }
    // Only the rows are wanted here, whose places no regional setting changes.
    for (const Graduation& graduation : graduationsNiveau(axes.niveau, NumberFormat{})) {
        canvas.MoveTo(0, graduation.position);
        canvas.LineTo(canvas.width(), graduation.position);
    }

    drawSpectrum(canvas, traces.memoire, axes, Pen{kMemoryColour, PenStyle::Solid, PenMode::Copy});
    drawSpectrum(canvas, traces.crete, axes, Pen{kYellow, PenStyle::Solid, PenMode::Copy});
    drawSpectrum(canvas, traces.direct, axes,
                 Pen{kTraceOverBackground, PenStyle::Solid, PenMode::Copy});

    if (traces.curseur) {
        ligneT1(canvas, *traces.curseur);
    }
    canvas.pen.style = PenStyle::Solid;
    canvas.pen.mode = PenMode::Copy;
}

std::size_t raieDeFrequence(VueSpectre spectre, double frequenceHz)
{
    if (spectre.veff.empty() || !(spectre.pasHz > 0.0)) {
        return 0;
    }
    const std::size_t lastBin = spectre.veff.size() - 1;
    const double nearest = std::round(frequenceHz / spectre.pasHz);
    if (!(nearest > 0.0)) {
        return 0;
    }
    if (!(nearest < static_cast<double>(lastBin))) {
        return lastBin;
    }
    return static_cast<std::size_t>(nearest);
}

std::size_t raieDeColonne(VueSpectre spectre, int colonne, EchelleFrequence echelle)
{
    return raieDeFrequence(spectre, frequenceDeColonne(colonne, echelle));
}

} // namespace torvane
