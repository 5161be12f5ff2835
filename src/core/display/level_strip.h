// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/display/canvas.h"

#include <cstdint>

namespace torvane {

// The level strip beside the screen: a black column on which a lime marker shows the trigger
// level, and on which a vertical drag sets it. Coordinates are the strip's own pixels, y down.
inline constexpr int kStripWidth = 9;
inline constexpr int kStripHeight = 385;
inline constexpr Rgb kStripColour = kBlack;
inline constexpr Rgb kStripMarkerColour = kLime;
inline constexpr std::int32_t kStripLevelZeroRow = 194; // where level 0 is drawn

// The strip row of a slider level: 0..128 gives 194..0, ((128 − niveau) × 194) div 128.
std::int32_t ligneDuNiveau(std::int32_t niveau);

// The level set by a drag to row y: ((194 − y) × 265) div 400, truncated toward zero and not
// clamped, so rows above the strip give levels over 128 and rows below 195 negative ones. Exact
// for every y.
std::int32_t niveauDuGlissement(std::int32_t y);

// The strip as the window's activation leaves it: cleared, with a closed triangle at the level-0
// row whatever the level is.
void dessineMarqueurActivation(Canvas& strip);

// The strip as a slider change or a drag leaves it: cleared, with the open marker whose tip is at
// row y. Parts of the marker beyond the strip are clipped; any y is accepted.
void dessineMarqueur(Canvas& strip, std::int32_t y);

} // namespace torvane
