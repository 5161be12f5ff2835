// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/display/canvas.h"
#include "core/display/fourier_plot.h"
#include "core/display/screen.h"
#include "support/canvas_pixels.h"
#include "support/number_formats.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::notXor;

constexpr Rgb kWhite = rgb(255, 255, 255);
constexpr int kLastColumn = kPlotWidthPx - 1;
constexpr int kLastRow = kPlotHeightPx - 1;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

using testing::kEnglish;
using testing::kFrench;

constexpr AxesSpectre kLinearDbv{EchelleFrequence::Lineaire, EchelleNiveau::Dbv};
constexpr AxesSpectre kLinearVeff{EchelleFrequence::Lineaire, EchelleNiveau::Veff};
constexpr AxesSpectre kLogDbv{EchelleFrequence::Logarithmique, EchelleNiveau::Dbv};
constexpr AxesSpectre kLogVeff{EchelleFrequence::Logarithmique, EchelleNiveau::Veff};

struct Line {
    std::size_t bin;
    double veffV;
};

// The levels of a spectrum of `bins` bins, all at floorV but the lines.
std::vector<double> levels(std::size_t bins, double floorV, std::initializer_list<Line> lines = {})
{
    std::vector<double> veff(bins, floorV);
    for (const Line& line : lines) {
        veff[line.bin] = line.veffV;
    }
    return veff;
}

Canvas drawn(const AxesSpectre& axes, const TracesSpectre& traces)
{
    Canvas canvas(kPlotWidthPx, kPlotHeightPx, kWhite);
    dessinePlotSpectre(canvas, axes, traces);
    return canvas;
}

// The highest row of column x in that colour, or -1 where it has none.
int topRow(const Canvas& canvas, int x, Rgb colour)
{
    for (int y = 0; y < canvas.height(); ++y) {
        if (canvas.pixel(x, y) == colour) {
            return y;
        }
    }
    return -1;
}

// What an opaque dotted line of the graticule paints `position` pixels from its start.
Rgb gridPixel(int position)
{
    Canvas scratch(position + 1, 1);
    scratch.brush.color = kBackground;
    scratch.pen = Pen{kGraticule, PenStyle::Dot, PenMode::Copy};
    scratch.MoveTo(0, 0);
    scratch.LineTo(position + 1, 0);
    return scratch.pixel(position, 0);
}

std::string axesName(const AxesSpectre& axes)
{
    return std::string(axes.frequence == EchelleFrequence::Lineaire ? "linear" : "log") + " Hz, " +
           (axes.niveau == EchelleNiveau::Dbv ? "dBV" : "V");
}

// The grid, worked out by hand: columns of 1 kHz at 20 Hz a pixel; 475 × log10(f / 10) / 3 rounded
// down; 3 rows a dB from +10 dBV; 90 rows a volt from 3 V.
const std::vector<Graduation> kLinearGrid{
    {0, "0"},     {50, "1 k"},  {100, "2 k"}, {150, "3 k"}, {200, "4 k"},
    {250, "5 k"}, {300, "6 k"}, {350, "7 k"}, {400, "8 k"}, {450, "9 k"},
};
const std::vector<Graduation> kLogGrid{
    {0, "10"}, {47, ""},  {75, ""},     {95, ""},  {110, ""},    {123, ""}, {133, ""},
    {142, ""}, {151, ""}, {158, "100"}, {205, ""}, {233, ""},    {253, ""}, {269, ""},
    {281, ""}, {292, ""}, {301, ""},    {309, ""}, {316, "1 k"}, {364, ""}, {392, ""},
    {411, ""}, {427, ""}, {439, ""},    {450, ""}, {459, ""},    {467, ""}, {475, "10 k"},
};
const std::vector<Graduation> kDbvGrid{
    {0, "+10"},   {30, "0"},    {60, "-10"},  {90, "-20"},  {120, "-30"},
    {150, "-40"}, {180, "-50"}, {210, "-60"}, {240, "-70"}, {270, "-80"},
};
const std::vector<Graduation> kFrenchVoltGrid{
    {270, "0"}, {225, "0,5"}, {180, "1"}, {135, "1,5"}, {90, "2"}, {45, "2,5"}, {0, "3"},
};
const std::vector<Graduation> kEnglishVoltGrid{
    {270, "0"}, {225, "0.5"}, {180, "1"}, {135, "1.5"}, {90, "2"}, {45, "2.5"}, {0, "3"},
};

void expectGraduations(const std::vector<Graduation>& actual,
                       const std::vector<Graduation>& expected)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].position);
        EXPECT_EQ(actual[i].position, expected[i].position);
        EXPECT_EQ(actual[i].texte, expected[i].texte);
    }
}

TEST(FourierPlotTest, GraduationsStandAtTheirPlacesWithTheRegionalSeparator)
{
    expectGraduations(graduationsFrequence(EchelleFrequence::Lineaire), kLinearGrid);
    expectGraduations(graduationsFrequence(EchelleFrequence::Logarithmique), kLogGrid);
    for (const NumberFormat* format : {&kFrench, &kEnglish}) {
        SCOPED_TRACE(format->decimalSeparator);
        expectGraduations(graduationsNiveau(EchelleNiveau::Dbv, *format), kDbvGrid);
    }
    expectGraduations(graduationsNiveau(EchelleNiveau::Veff, kFrench), kFrenchVoltGrid);
    expectGraduations(graduationsNiveau(EchelleNiveau::Veff, kEnglish), kEnglishVoltGrid);
}

// Every pixel of a plot without spectra: the background, and the grid's dotted lines across the
// whole plot, those of the level axis over those of the frequency axis where they cross.
TEST(FourierPlotTest, TheGridIsDottedOverTheBackground)
{
    struct Case {
        AxesSpectre axes;
        const std::vector<Graduation>& columns;
        const std::vector<Graduation>& rows;
    };
    const Case cases[] = {
        {kLinearDbv, kLinearGrid, kDbvGrid},
        {kLinearVeff, kLinearGrid, kFrenchVoltGrid},
        {kLogDbv, kLogGrid, kDbvGrid},
        {kLogVeff, kLogGrid, kFrenchVoltGrid},
    };
    ASSERT_EQ(gridPixel(4), kBackground); // the dots have gaps
    for (const Case& c : cases) {
        SCOPED_TRACE(axesName(c.axes));
        const Canvas canvas = drawn(c.axes, {});
        const auto holds = [](const std::vector<Graduation>& grid, int position) {
            return std::any_of(grid.begin(), grid.end(),
                               [&](const Graduation& g) { return g.position == position; });
        };
        int mismatches = 0;
        for (int y = 0; y < kPlotHeightPx; ++y) {
            for (int x = 0; x < kPlotWidthPx; ++x) {
                const Rgb expected = holds(c.rows, y)      ? gridPixel(x)
                                     : holds(c.columns, x) ? gridPixel(y)
                                                           : kBackground;
                if (canvas.pixel(x, y) != expected && ++mismatches <= 5) {
                    ADD_FAILURE() << "pixel " << x << ", " << y;
                }
            }
        }
        EXPECT_EQ(mismatches, 0);
    }
}

// 1 V at 1 kHz over a floor of 10 mV, bins 10 Hz apart up to 9.5 kHz: the line's peak alone
// reaches its row, in its column; the floor runs to the last bin's column.
TEST(FourierPlotTest, ALineStandsAtItsFrequencysColumnAndItsLevelsRow)
{
    struct Case {
        AxesSpectre axes;
        int column;     // 1 kHz
        int row;        // 1 V
        int floorRow;   // 10 mV
        int lastColumn; // 9.5 kHz
    };
    const Case cases[] = {
        {kLinearDbv, 50, 30, 150, 475},
        {kLinearVeff, 50, 180, 269, 475}, // (3 − 0.01) × 90 = 269.1
        {kLogDbv, 316, 30, 150, 471},     // 475 × log10(950) / 3 = 471.5
        {kLogVeff, 316, 180, 269, 471},
    };
    const std::vector<double> veff = levels(951, 0.01, {{100, 1.0}});
    for (const Case& c : cases) {
        SCOPED_TRACE(axesName(c.axes));
        const Canvas canvas = drawn(c.axes, {.crete = {veff, 10.0}});
        EXPECT_EQ(topRow(canvas, c.column, kYellow), c.row);
        for (int x = 0; x < kPlotWidthPx; ++x) {
            if (x != c.column) {
                const int top = topRow(canvas, x, kYellow);
                EXPECT_TRUE(top == -1 || top > c.row) << "column " << x;
            }
        }
        EXPECT_EQ(canvas.pixel(10, c.floorRow), kYellow);
        EXPECT_EQ(canvas.pixel(c.lastColumn, c.floorRow), kYellow);
        if (c.lastColumn < kLastColumn) {
            EXPECT_EQ(testing::pixelsInColumn(canvas, c.lastColumn + 1, kYellow), 0);
        }
    }
}

// A flat spectrum draws one whole row and nothing else: levels beyond the axis at its edges,
// bins beyond either end of the frequency axis clipped.
TEST(FourierPlotTest, WhatLiesBeyondTheAxesIsHeldAtTheirEdgesOrClipped)
{
    struct Case {
        AxesSpectre axes;
        double pasHz;
        std::size_t bins;
        double veffV;
        int row;
    };
    const Case cases[] = {
        {kLinearDbv, 10.0, 951, 10.0, 0}, // +20 dBV
        {kLinearDbv, 10.0, 951, kInfinity, 0},
        {kLinearDbv, 10.0, 951, 0.0, kLastRow}, // minus infinity
        {kLinearDbv, 10.0, 951, 1e-9, kLastRow},
        {kLinearVeff, 10.0, 951, 10.0, 0},
        {kLinearVeff, 10.0, 951, 1e300, 0},
        {kLinearVeff, 10.0, 951, 0.0, kLastRow},
        // From 1 Hz, left of the axis, to 20 kHz, right of it; -26.02 dBV, row 108.06.
        {kLogDbv, 1.0, 20001, 0.05, 108},
        {kLinearVeff, 20.0, 1001, 1.5, 135}, // up to 20 kHz
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << axesName(c.axes) << ", " << c.veffV << " V");
        const std::vector<double> veff = levels(c.bins, c.veffV);
        const Canvas canvas = drawn(c.axes, {.crete = {veff, c.pasHz}});
        EXPECT_EQ(testing::pixelsOnRow(canvas, c.row, kYellow), kPlotWidthPx);
        EXPECT_EQ(testing::pixelsOfColour(canvas, kYellow), kPlotWidthPx);
    }

    // 1 V at 9 Hz, left of the logarithmic axis at column 475 × log10(0.9) / 3 = -7.24, then
    // 10 mV from 10 Hz: the flank from row 30 at column -8 down to row 150 at column 0 enters the
    // plot as the whole segment would, over its last rows only.
    const std::vector<double> veff = levels(1001, 0.01, {{9, 1.0}});
    const Canvas canvas = drawn(kLogDbv, {.crete = {veff, 1.0}});
    Canvas flank(kPlotWidthPx, kPlotHeightPx, kWhite);
    flank.pen.color = kYellow;
    flank.MoveTo(-8, 30);
    flank.LineTo(0, 150);
    flank.setPixel(0, 150, kYellow); // where the floor starts
    const int flankRows = testing::pixelsInColumn(flank, 0, kYellow);
    EXPECT_LT(flankRows, 15); // 120 rows over 8 columns
    EXPECT_EQ(testing::pixelsInColumn(canvas, 0, kYellow), flankRows);
    for (int y = 0; y < kPlotHeightPx; ++y) {
        EXPECT_EQ(canvas.pixel(0, y) == kYellow, flank.pixel(0, y) == kYellow) << y;
    }
}

// The spectra at 50 mV (row 108) across the plot, each trace where it is given: the memorised
// one under the peak hold, the live one over both in the colour the live trace shows in.
TEST(FourierPlotTest, TheSpectraStackAsTheScreensTraces)
{
    const std::vector<double> veff = levels(951, 0.05);
    const VueSpectre flat{veff, 10.0};
    struct Case {
        const char* name;
        TracesSpectre traces;
        Rgb over; // on the background
    };
    const Case cases[] = {
        {"memorised", {.memoire = flat}, kMemoryColour},
        {"peak", {.crete = flat}, kYellow},
        {"memorised and peak", {.crete = flat, .memoire = flat}, kYellow},
        {"live", {.direct = flat}, kTraceOverBackground},
        {"memorised and live", {.direct = flat, .memoire = flat}, kTraceOverBackground},
        {"all", {.direct = flat, .crete = flat, .memoire = flat}, kTraceOverBackground},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Canvas canvas = drawn(kLinearDbv, c.traces);
        EXPECT_EQ(canvas.pixel(10, 108), c.over);
        EXPECT_EQ(canvas.pixel(kLastColumn, 108), c.over);
        EXPECT_EQ(canvas.pen.style, PenStyle::Solid);
        EXPECT_EQ(canvas.pen.mode, PenMode::Copy);
    }

    // The colour is the live trace's over the background, and it covers the grid's dots whole.
    EXPECT_EQ(kTraceOverBackground, notXor(kTraceColour, kBackground));
    const Canvas grid = drawn(kLinearDbv, {});
    const Canvas live = drawn(kLinearDbv, {.direct = flat});
    EXPECT_NE(grid.pixel(50, 108), kBackground);
    EXPECT_EQ(testing::pixelsOnRow(live, 108, kTraceOverBackground), kPlotWidthPx);
}

// The cursor's line lies over everything down its column, red dashes of 18 pixels with opaque
// gaps of 6, and leaves the rest of the plot as it was.
TEST(FourierPlotTest, TheCursorIsADashedRedLineOverTheSpectra)
{
    const std::vector<double> veff = levels(951, 0.05);
    const VueSpectre flat{veff, 10.0};
    const TracesSpectre sansCurseur{.direct = flat, .crete = flat, .memoire = flat};
    TracesSpectre avecCurseur = sansCurseur;
    const Canvas without = drawn(kLinearDbv, sansCurseur);
    for (const int column : {0, 50, 123, kLastColumn}) {
        SCOPED_TRACE(column);
        avecCurseur.curseur = column;
        const Canvas canvas = drawn(kLinearDbv, avecCurseur);
        for (int y = 0; y < kPlotHeightPx; ++y) {
            ASSERT_EQ(canvas.pixel(column, y), y % 24 < 18 ? kRed : kBackground) << y;
        }
        EXPECT_EQ(canvas.pen.style, PenStyle::Solid);
        EXPECT_EQ(canvas.pen.mode, PenMode::Copy);
        int changed = 0;
        for (int y = 0; y < kPlotHeightPx; ++y) {
            for (int x = 0; x < kPlotWidthPx; ++x) {
                changed += x != column && canvas.pixel(x, y) != without.pixel(x, y) ? 1 : 0;
            }
        }
        EXPECT_EQ(changed, 0);
    }
}

// Bins 5 Hz apart, four to a column: a line of 0.5 V (row 48) on the second bin of column 53
// over a floor of 20 mV (row 132) still shows its peak, and its column from the peak down to the
// floor, with every pen.
TEST(FourierPlotTest, ALineBetweenTwoBinsOfAColumnIsNotLost)
{
    const std::vector<double> veff = levels(1901, 0.02, {{213, 0.5}});
    const VueSpectre spectre{veff, 5.0};
    const Canvas grid = drawn(kLinearDbv, {});
    struct Case {
        const char* name;
        TracesSpectre traces;
        Rgb peak;
    };
    const Case cases[] = {
        {"memorised", {.memoire = spectre}, kMemoryColour},
        {"peak", {.crete = spectre}, kYellow},
        {"live", {.direct = spectre}, kTraceOverBackground},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Canvas canvas = drawn(kLinearDbv, c.traces);
        EXPECT_EQ(canvas.pixel(53, 48), c.peak);
        for (int x = 0; x < kPlotWidthPx; ++x) {
            for (int y = 0; y <= 48; ++y) {
                if ((x != 53 || y != 48) && canvas.pixel(x, y) != grid.pixel(x, y)) {
                    ADD_FAILURE() << "pixel " << x << ", " << y << " above the peak";
                }
            }
        }
        for (int y = 48; y <= 132; ++y) {
            EXPECT_EQ(canvas.pixel(53, y), c.peak) << y;
        }
    }
}

TEST(FourierPlotTest, AxesMapFrequenciesAndLevels)
{
    struct Frequency {
        double hz;
        EchelleFrequence echelle;
        double column;
    };
    const Frequency frequencies[] = {
        {0.0, EchelleFrequence::Lineaire, 0.0},
        {20.0, EchelleFrequence::Lineaire, 1.0},
        {9500.0, EchelleFrequence::Lineaire, 475.0},
        {19000.0, EchelleFrequence::Lineaire, 950.0},
        {10.0, EchelleFrequence::Logarithmique, 0.0},
        {10000.0, EchelleFrequence::Logarithmique, 475.0},
        {1.0, EchelleFrequence::Logarithmique, -475.0 / 3.0},
        {0.0, EchelleFrequence::Logarithmique, -kInfinity},
        {-5.0, EchelleFrequence::Logarithmique, -kInfinity},
    };
    for (const Frequency& f : frequencies) {
        SCOPED_TRACE(f.hz);
        EXPECT_DOUBLE_EQ(colonneDeFrequence(f.hz, f.echelle), f.column);
    }
    for (const EchelleFrequence echelle :
         {EchelleFrequence::Lineaire, EchelleFrequence::Logarithmique}) {
        for (const int column : {-3, 0, 1, 158, kLastColumn}) {
            EXPECT_NEAR(colonneDeFrequence(frequenceDeColonne(column, echelle), echelle),
                        column + 0.5, 1e-9);
        }
    }

    struct Level {
        double veffV;
        EchelleNiveau echelle;
        double row;
    };
    const Level levelRows[] = {
        {std::sqrt(10.0), EchelleNiveau::Dbv, 0.0}, // +10 dBV
        {1.0, EchelleNiveau::Dbv, 30.0},
        {1e-4, EchelleNiveau::Dbv, 270.0}, // -80 dBV
        {1e-5, EchelleNiveau::Dbv, 330.0},
        {0.0, EchelleNiveau::Dbv, kInfinity},
        {3.0, EchelleNiveau::Veff, 0.0},
        {0.5, EchelleNiveau::Veff, 225.0},
        {0.0, EchelleNiveau::Veff, 270.0},
        {4.0, EchelleNiveau::Veff, -90.0},
    };
    for (const Level& l : levelRows) {
        SCOPED_TRACE(l.veffV);
        EXPECT_DOUBLE_EQ(ligneDeNiveau(l.veffV, l.echelle), l.row);
    }
}

// Bins 19 000 / 2800 Hz apart, as a frame's at 2/38 ms a sample: a column that holds bins gives
// one of its own, a bin alone in its column is found from it, and columns off the spectrum give
// its ends.
TEST(FourierPlotTest, TheBinUnderAColumnIsTheNearestToItsMiddle)
{
    const std::vector<double> veff = levels(1401, 0.01);
    const VueSpectre spectre{veff, 19000.0 / 2800.0};
    for (const EchelleFrequence echelle :
         {EchelleFrequence::Lineaire, EchelleFrequence::Logarithmique}) {
        SCOPED_TRACE(echelle == EchelleFrequence::Lineaire ? "linear" : "log");
        std::vector<std::vector<std::size_t>> binsOfColumn(kPlotWidthPx);
        for (std::size_t k = 1; k < veff.size(); ++k) {
            const double column =
                std::floor(colonneDeFrequence(static_cast<double>(k) * spectre.pasHz, echelle));
            if (column >= 0 && column < kPlotWidthPx) {
                binsOfColumn[static_cast<std::size_t>(column)].push_back(k);
            }
        }
        int alone = 0;
        int shared = 0;
        for (int column = 0; column < kPlotWidthPx; ++column) {
            const std::vector<std::size_t>& bins = binsOfColumn[static_cast<std::size_t>(column)];
            const std::size_t k = raieDeColonne(spectre, column, echelle);
            if (bins.size() == 1) {
                EXPECT_EQ(k, bins.front()) << "column " << column;
                ++alone;
            } else if (!bins.empty()) {
                EXPECT_TRUE(std::find(bins.begin(), bins.end(), k) != bins.end())
                    << "column " << column << ", bin " << k;
                ++shared;
            }
        }
        EXPECT_GT(shared, 0);
        if (echelle == EchelleFrequence::Logarithmique) {
            EXPECT_GT(alone, 0);
        }
        EXPECT_EQ(raieDeColonne(spectre, -kPlotWidthPx, echelle), 0U);
        EXPECT_EQ(raieDeColonne(spectre, 100 * kPlotWidthPx, echelle), veff.size() - 1);
        EXPECT_EQ(raieDeColonne({}, 100, echelle), 0U);
    }
}

} // namespace
} // namespace torvane
