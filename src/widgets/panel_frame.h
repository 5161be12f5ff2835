// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QPainter>
#include <QPalette>
#include <QRect>

namespace torvane {

// The frame of a classic panel, from its edge in: a sunken edge of two pixels when the panel has a
// single border, the outer bevel, a border of the panel's own colour, the inner bevel. A raised
// bevel is light at the top and left and dark at the bottom and right, a lowered one the reverse.
enum class Bevel { None, Raised, Lowered };
struct PanelFrame {
    Bevel outer = Bevel::Raised;
    Bevel inner = Bevel::None;
    int bevelWidth = 1;  // of each bevel
    int borderWidth = 0; // between the two bevels
    bool singleBorder = false;
};

// How far the frame reaches into the panel from each edge: where its client area begins.
int frameWidth(const PanelFrame& frame);

// Draws the frame along the inside of `rect`, in the system colours of `colours` and, for the
// border, the panel's own (its window colour).
void drawPanelFrame(QPainter& painter, QRect rect, const PanelFrame& frame,
                    const QPalette& colours);

} // namespace torvane
