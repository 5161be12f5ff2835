// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace torvane {

// A true-colour pixel as 0xFFRRGGBB, the layout of a Qt RGB32 image: the top byte is always 0xFF.
using Rgb = std::uint32_t;

constexpr Rgb rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return 0xFF000000U | (Rgb{red} << 16) | (Rgb{green} << 8) | Rgb{blue};
}

// The classic toolkit's named colours that the screen and the front panel use.
inline constexpr Rgb kBlack = rgb(0, 0, 0);
inline constexpr Rgb kGreen = rgb(0, 128, 0);
inline constexpr Rgb kRed = rgb(255, 0, 0);
inline constexpr Rgb kYellow = rgb(255, 255, 0);
inline constexpr Rgb kLime = rgb(0, 255, 0);

// Dash and Dot are the classic pens'; ShortDash and FineDot draw the voltage cursors, which
// must not be taken for the time cursors' lines.
enum class PenStyle { Solid, Dash, Dot, ShortDash, FineDot };

// Copy: a drawn pixel takes the pen colour. NotXor: each of red, green and blue becomes the
// 8-bit complement of (pen XOR old pixel), so drawing the same pixel twice restores it.
enum class PenMode { Copy, NotXor };

// Pens are one pixel wide; no drawing of this program uses another width.
struct Pen {
    Rgb color = kBlack;
    PenStyle style = PenStyle::Solid;
    PenMode mode = PenMode::Copy;
};

struct Brush {
    Rgb color = rgb(255, 255, 255);
};

struct Point {
    int x = 0;
    int y = 0;
    friend bool operator==(Point, Point) = default;
};

// An integer-exact raster canvas: no anti-aliasing, no floating point. Lines leave out their end
// point, so consecutive LineTo calls draw every joint of a polyline once. Everything outside the
// pixel buffer is clipped, at a cost that does not grow with what lies outside.
class Canvas {
public:
    Canvas(int width, int height, Rgb fill = kBlack);

    int width() const { return width_; }
    int height() const { return height_; }
    Rgb pixel(int x, int y) const { return pixels_[index(x, y)]; }
    void setPixel(int x, int y, Rgb value) { pixels_[index(x, y)] = value; }
    const Rgb* bits() const { return pixels_.data(); }
    Rgb* bits() { return pixels_.data(); }

    Pen pen;
    Brush brush;

    Point penPos() const { return position_; }
    void MoveTo(int x, int y);
    // Draws from the current position to (x, y) with the pen, leaving out (x, y) itself, and makes
    // (x, y) the current position. Dashed and dotted lines are opaque: their gaps take the brush
    // colour, in the pen's mode. Their pattern counts the pixels that patterned lines have stepped
    // since MoveTo, clipped ones included, so clipping never shifts it and it runs on across a
    // polyline.
    // Inline so that the many segments of a trace lying wholly off the canvas cost next to nothing.
    void LineTo(int x, int y)
    {
        // Field by field: copying the whole Point would make the next call read 8 bytes that
        // were just written as two 4-byte stores, which defeats store forwarding.
        const int fromX = position_.x;
        const int fromY = position_.y;
        position_.x = x;
        position_.y = y;
        if (pen.style == PenStyle::Solid && outsideCanvas(fromX, fromY, x, y)) {
            return;
        }
        drawSegment(fromX, fromY, x, y);
    }
    // The same as LineTo(columns[k], rows[k]) for k = 0, 1, ... in turn, pixel for pixel, over as
    // many points as the shorter span holds. Quicker for a long polyline with a solid pen: the pen
    // is looked at once, and the current position stays in registers between strokes.
    void PolylineTo(std::span<const int> columns, std::span<const int> rows);
    // Fills x1..x2-1 × y1..y2-1 with the brush colour (copy), clipped to the canvas.
    void FillRect(int x1, int y1, int x2, int y2);
    // Outlines with the pen and fills the inside with the brush; the right and bottom edges are
    // excluded, and the corners may be given in either order. The outline is always solid; the
    // pen's mode applies to the outline and to the inside alike.
    void Rectangle(int x1, int y1, int x2, int y2);

private:
    // True when the segment's bounding box misses the canvas, so that no pixel of it is drawn.
    bool outsideCanvas(int x0, int y0, int x1, int y1) const
    {
        return (x0 >= width_ && x1 >= width_) || (x0 < 0 && x1 < 0) ||
               (y0 >= height_ && y1 >= height_) || (y0 < 0 && y1 < 0);
    }
    bool insideCanvas(int x, int y) const { return x >= 0 && x < width_ && y >= 0 && y < height_; }
    void drawSegment(int fromX, int fromY, int toX, int toY);
    template <typename Mix>
    void solidPolylineTo(Mix mix, std::span<const int> columns, std::span<const int> rows);
    // Every other segment: patterned, or reaching beyond the canvas. Kept out of drawSegment so
    // that the common case is not slowed by its register pressure.
    void drawAnySegment(int fromX, int fromY, int toX, int toY);

    std::size_t index(int x, int y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
               static_cast<std::size_t>(x);
    }

    int width_;
    int height_;
    std::vector<Rgb> pixels_;
    Point position_;
    // Pixels stepped by patterned lines since the last MoveTo, modulo the pattern cycle.
    std::uint32_t patternPositionPx_ = 0;
};

} // namespace torvane
