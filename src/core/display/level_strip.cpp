// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/display/level_strip.h"

#include "core/frame_units.h"

#include <algorithm>

namespace torvane {

namespace {

// A drag moves 265 levels per 400 rows, a little less than the 128 levels per 194 rows of the
// marker's own scale.
constexpr std::int64_t kDragLevelsPerStep = 265;
constexpr std::int64_t kDragRowsPerStep = 400;

// The clearing rectangle leaves a two-pixel border on the left and top and one pixel on the right
// and bottom untouched.
constexpr int kClearLeft = 2;
constexpr int kClearTop = 2;
constexpr int kClearRight = kStripWidth - 1;
constexpr int kClearBottom = kStripHeight - 1;

// The marker points right: its upright side on column 3, its tip on column 7, two rows each side.
constexpr int kMarkerBaseX = 3;
constexpr int kMarkerTipX = 7;
constexpr int kMarkerHalfHeightPx = 2;

// Copy mode and a solid pen, the strip canvas's own defaults, set each time so that no earlier
// drawing can change what a marker looks like.
void setSolidPen(Canvas& strip, Rgb colour)
{
    strip.pen = Pen{colour, PenStyle::Solid, PenMode::Copy};
}

void clearStrip(Canvas& strip, int x1, int y1, int x2, int y2)
{
    setSolidPen(strip, kBlack);
    strip.brush = Brush{kStripColour};
    strip.Rectangle(x1, y1, x2, y2);
}

} // namespace

std::int32_t ligneDuNiveau(std::int32_t niveau)
{
    // 64 bits keep the product defined for any argument; the slider's 0..128 give 194..0.
    const std::int64_t rows = (std::int64_t{kHighestValue} - niveau) * kStripLevelZeroRow;
    return static_cast<std::int32_t>(rows / kHighestValue);
}

std::int32_t niveauDuGlissement(std::int32_t y)
{
    // |194 − y| × 265 needs 41 bits; the quotient always fits 32.
    const std::int64_t rowsAboveZero = std::int64_t{kStripLevelZeroRow} - y;
    return static_cast<std::int32_t>(rowsAboveZero * kDragLevelsPerStep / kDragRowsPerStep);
}

void dessineMarqueurActivation(Canvas& strip)
{
    clearStrip(strip, kClearLeft, kClearTop, kClearRight, kClearBottom);
    setSolidPen(strip, kStripMarkerColour);
    const int top = kStripLevelZeroRow - kMarkerHalfHeightPx;
    const int bottom = kStripLevelZeroRow + kMarkerHalfHeightPx;
    strip.MoveTo(kMarkerBaseX, bottom);
    strip.LineTo(kMarkerBaseX, top);
    strip.LineTo(kMarkerTipX, kStripLevelZeroRow);
    strip.LineTo(kMarkerBaseX, bottom);
}

void dessineMarqueur(Canvas& strip, std::int32_t y)
{
    // A marker wholly above or below the strip draws nothing, so pinning its tip just beyond the
    // strip changes no pixel and keeps y ± 2 defined for any pointer position.
    const int tip = std::clamp(y, -kMarkerHalfHeightPx - 1, kStripHeight + kMarkerHalfHeightPx);
    // The same rectangle as at activation, its corners given the other way round.
    clearStrip(strip, kClearRight, kClearBottom, kClearLeft, kClearTop);
    setSolidPen(strip, kStripMarkerColour);
    strip.MoveTo(kMarkerTipX, tip);
    strip.LineTo(kMarkerBaseX, tip - kMarkerHalfHeightPx);
    strip.LineTo(kMarkerBaseX, tip + kMarkerHalfHeightPx);
    strip.LineTo(kMarkerTipX, tip - kMarkerHalfHeightPx);
}

} // namespace torvane
