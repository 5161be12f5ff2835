// SPDX-License-Identifier: GPL-3.0-or-later
#include "widgets/panel_frame.h"

namespace torvane {

namespace {

// One ring of a frame, one pixel wide: its top and left lines in one colour, its right and bottom
// lines in the other, which also take the top-right and bottom-left corners.
void drawRing(QPainter& painter, const QRect& ring, const QColor& topLeft,
              const QColor& bottomRight)
{
    painter.fillRect(QRect(ring.left(), ring.top(), ring.width() - 1, 1), topLeft);
    painter.fillRect(QRect(ring.left(), ring.top(), 1, ring.height() - 1), topLeft);
    painter.fillRect(QRect(ring.right(), ring.top(), 1, ring.height()), bottomRight);
    painter.fillRect(QRect(ring.left(), ring.bottom(), ring.width(), 1), bottomRight);
}

// `width` rings from the edge of `rect` in; `rect` becomes what lies inside them.
void drawRings(QPainter& painter, QRect& rect, const QColor& topLeft, const QColor& bottomRight,
               int width)
{
    for (int ring = 0; ring < width && !rect.isEmpty(); ++ring) {
        drawRing(painter, rect, topLeft, bottomRight);
        rect.adjust(1, 1, -1, -1);
    }
}

// The classic button highlight and button shadow are Qt's light and dark colours.
void drawBevel(QPainter& painter, QRect& rect, Bevel bevel, int width, const QPalette& colours)
{
    const QColor highlight = colours.color(QPalette::Light);
    const QColor shadow = colours.color(QPalette::Dark);
    if (bevel == Bevel::Raised) {
        drawRings(painter, rect, highlight, shadow, width);
    } else if (bevel == Bevel::Lowered) {
        drawRings(painter, rect, shadow, highlight, width);
    }
}

constexpr int kSingleBorderPx = 2;

int bevelPx(Bevel bevel, int width)
{
    return bevel == Bevel::None ? 0 : width;
}

} // namespace

int frameWidth(const PanelFrame& frame)
{
    return (frame.singleBorder ? kSingleBorderPx : 0) + bevelPx(frame.outer, frame.bevelWidth) +
           frame.borderWidth + bevelPx(frame.inner, frame.bevelWidth);
}

void drawPanelFrame(QPainter& painter, QRect rect, const PanelFrame& frame, const QPalette& colours)
{
    if (frame.singleBorder) {
        // The sunken edge of a three-dimensional window: button shadow over highlight, then dark
        // shadow over light.
        drawRings(painter, rect, colours.color(QPalette::Dark), colours.color(QPalette::Light), 1);
        drawRings(painter, rect, colours.color(QPalette::Shadow), colours.color(QPalette::Midlight),
                  1);
    }
    drawBevel(painter, rect, frame.outer, frame.bevelWidth, colours);
    const QColor panel = colours.color(QPalette::Window);
    drawRings(painter, rect, panel, panel, frame.borderWidth);
    drawBevel(painter, rect, frame.inner, frame.bevelWidth, colours);
}

} // namespace torvane
