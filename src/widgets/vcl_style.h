// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/display/canvas.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPalette>
#include <QRect>
#include <QString>
#include <QWidget>

namespace torvane {

// A colour of the core's canvas as the toolkit takes it.
inline QColor qColor(Rgb colour)
{
    return QColor::fromRgb(colour);
}

// The readouts' look: lime text on green.
void setLimeOnGreen(QWidget& widget);

// A font given by its character height in pixels, as the front panel's fonts are.
QFont pixelFont(const QString& family, int heightPx);

// The front panel's text font; fontconfig maps Arial to a metric-compatible face.
inline QFont arialFont(int heightPx)
{
    return pixelFont(QStringLiteral("Arial"), heightPx);
}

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

// The symbol font of the edge and centring captions, when it is installed.
bool hasWingdings3();
// That font where it is installed, else one that has the arrows and symbols shown instead.
QFont symbolFont(int heightPx);

} // namespace torvane
