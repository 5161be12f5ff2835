// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/display/canvas.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace torvane {

namespace {

constexpr Rgb kOpaqueAlpha = 0xFF000000U;
constexpr Rgb kColourBits = 0x00FFFFFFU;

// The one-pixel cosmetic patterns of the classic Windows pens: dashes of 18 pixels with gaps of 6,
// dots of 3 with gaps of 3; and two of this program's own: dashes of 8 with gaps of 4, dots of 1
// with gaps of 2. Each period starts with its "on" pixels.
struct LinePattern {
    std::uint32_t onPx;
    std::uint32_t periodPx;
};
constexpr LinePattern kDashPattern{18, 24};
constexpr LinePattern kDotPattern{3, 6};
constexpr LinePattern kShortDashPattern{8, 12};
constexpr LinePattern kFineDotPattern{1, 3};
// The position along a polyline is kept modulo a multiple of every period, so that a change of
// style in the middle of a polyline still finds a consistent phase.
constexpr std::uint32_t kPatternCyclePx = 24;
static_assert(kPatternCyclePx % kDashPattern.periodPx == 0);
static_assert(kPatternCyclePx % kDotPattern.periodPx == 0);
static_assert(kPatternCyclePx % kShortDashPattern.periodPx == 0);
static_assert(kPatternCyclePx % kFineDotPattern.periodPx == 0);

constexpr LinePattern patternOf(PenStyle style)
{
    switch (style) {
    case PenStyle::Dash:
        return kDashPattern;
    case PenStyle::ShortDash:
        return kShortDashPattern;
    case PenStyle::FineDot:
        return kFineDotPattern;
    case PenStyle::Solid:
    case PenStyle::Dot:
        break;
    }
    return kDotPattern;
}

struct CopyMix {
    Rgb colour;
    void operator()(Rgb& pixel) const { pixel = colour; }
};

// ~(pen ^ old) on the colour bytes equals old ^ (~pen & kColourBits); the key has a zero top byte,
// so the old top byte survives the XOR and is forced opaque afterwards.
struct NotXorMix {
    explicit NotXorMix(Rgb colour)
        : key(~colour & kColourBits)
    {}
    Rgb key;
    void operator()(Rgb& pixel) const { pixel = (pixel ^ key) | kOpaqueAlpha; }
};

// Opaque pattern: "on" pixels take the pen colour, gap pixels the brush colour, both in one mix.
template <typename Mix>
struct PatternMix {
    Mix on;
    Mix gap;
    LinePattern pattern;
    std::uint32_t positionPx;
    void operator()(Rgb& pixel)
    {
        if (positionPx < pattern.onPx) {
            on(pixel);
        } else {
            gap(pixel);
        }
        ++positionPx;
        if (positionPx == pattern.periodPx) {
            positionPx = 0;
        }
    }
};

// The visible part of a line, as steps through the pixel buffer. Step k of the line lies at
// major = k and minor = floor((2·k·a + b) / (2·b)) along its axes, where b is the major and a the
// minor extent: the exact rounding of k·a/b, a tie stepping towards the end point. The error
// term is that fraction's remainder minus 2·b, so the minor axis advances when it reaches zero.
struct LineRun {
    std::ptrdiff_t offset; // buffer index of the first visible pixel
    std::ptrdiff_t majorStride;
    std::ptrdiff_t minorStride;
    std::int64_t error;
    std::int64_t errorStep;  // 2·a
    std::int64_t errorReset; // 2·b
    std::uint64_t firstStep; // k of the first visible pixel, to place the pattern
    std::uint64_t count;     // visible pixels
};

// One axis of a line: coordinate start + direction · offset must lie in 0..limit-1.
struct AxisSpan {
    std::int64_t start;
    std::int64_t direction; // +1 or -1
    std::int64_t limit;
};

struct OffsetRange {
    std::int64_t first;
    std::int64_t last;
};

OffsetRange offsetsInside(AxisSpan axis)
{
    if (axis.direction > 0) {
        return {-axis.start, axis.limit - 1 - axis.start};
    }
    return {axis.start - (axis.limit - 1), axis.start};
}

std::uint64_t magnitude(std::int64_t value)
{
    return value < 0 ? static_cast<std::uint64_t>(-value) : static_cast<std::uint64_t>(value);
}

// Narrows the run of a whole line, as set up by the caller, to its visible part.
// Clips analytically: the first and last visible steps come from the canvas edges in O(1), and
// the minor coordinate of the first one is computed directly, so the run draws exactly the pixels
// of the unclipped line. Extents stay below 2^32, so every product below fits in 64 bits.
bool clipLine(AxisSpan major, AxisSpan minor, std::uint64_t b, std::uint64_t a, bool majorIsX,
              std::int64_t width, LineRun& run)
{
    OffsetRange steps = offsetsInside(major);
    steps.first = std::max<std::int64_t>(steps.first, 0);
    steps.last = std::min(steps.last, static_cast<std::int64_t>(b) - 1);

    const OffsetRange rise = offsetsInside(minor);
    if (rise.last < 0 || rise.first > static_cast<std::int64_t>(a)) {
        return false;
    }
    // minor(k) >= m  <=>  k·a >= b·m - floor(b/2)
    if (rise.first > 0) {
        const std::uint64_t bound = b * static_cast<std::uint64_t>(rise.first) - b / 2;
        steps.first = std::max(steps.first, static_cast<std::int64_t>((bound + a - 1) / a));
    }
    // minor(k) <= M  <=>  k·a <= b·M + ceil(b/2) - 1
    if (rise.last < static_cast<std::int64_t>(a)) {
        const std::uint64_t bound = b * static_cast<std::uint64_t>(rise.last) + (b + 1) / 2 - 1;
        steps.last = std::min(steps.last, static_cast<std::int64_t>(bound / a));
    }
    if (steps.first > steps.last) {
        return false;
    }

    const auto first = static_cast<std::uint64_t>(steps.first);
    std::uint64_t minorOffset = 0;
    if (first > 0 && a > 0) {
        const std::uint64_t product = first * a;
        const std::uint64_t twiceRemainder = 2 * (product % b);
        const bool roundsUp = twiceRemainder >= b;
        minorOffset = product / b + (roundsUp ? 1 : 0);
        // (2·k·a + b) mod 2·b, minus 2·b
        run.error = static_cast<std::int64_t>(twiceRemainder) -
                    (roundsUp ? 3 : 1) * static_cast<std::int64_t>(b);
    }
    const std::int64_t u = major.start + major.direction * steps.first;
    const std::int64_t v = minor.start + minor.direction * static_cast<std::int64_t>(minorOffset);
    run.offset = static_cast<std::ptrdiff_t>(majorIsX ? v * width + u : u * width + v);
    run.firstStep = first;
    run.count = static_cast<std::uint64_t>(steps.last - steps.first) + 1;
    return true;
}

template <typename Mix>
[[gnu::always_inline]] inline void paintStraight(Rgb* pixels, std::ptrdiff_t offset,
                                                 std::ptrdiff_t stride, std::uint64_t count,
                                                 Mix& mix)
{
    for (std::uint64_t i = 0; i < count; ++i) {
        mix(pixels[offset]);
        offset += stride;
    }
}

// Straight, diagonal and nearly straight runs get loops of their own: they are most of what is
// drawn, a trace being mostly short near-vertical strokes one column apart.
template <typename Mix>
[[gnu::always_inline]] inline void paintRun(Rgb* pixels, const LineRun& run, Mix& mix)
{
    if (run.errorStep == run.errorReset) {
        paintStraight(pixels, run.offset, run.majorStride + run.minorStride, run.count, mix);
        return;
    }
    // A minor extent of 0 or 1: the minor axis steps at most once, once the error reaches zero,
    // so the run is two straight pieces.
    if (run.errorStep <= 2) {
        const std::uint64_t beforeStep =
            run.errorStep == 0
                ? run.count
                : std::min(run.count, static_cast<std::uint64_t>((1 - run.error) / 2));
        paintStraight(pixels, run.offset, run.majorStride, beforeStep, mix);
        const std::ptrdiff_t afterStep = run.offset +
                                         static_cast<std::ptrdiff_t>(beforeStep) * run.majorStride +
                                         run.minorStride;
        paintStraight(pixels, afterStep, run.majorStride, run.count - beforeStep, mix);
        return;
    }
    std::ptrdiff_t offset = run.offset;
    std::int64_t error = run.error;
    for (std::uint64_t i = 0; i < run.count; ++i) {
        mix(pixels[offset]);
        offset += run.majorStride;
        error += run.errorStep;
        const bool advance = error >= 0;
        offset += advance ? run.minorStride : 0;
        error -= advance ? run.errorReset : 0;
    }
}

template <typename Mix>
void paintLine(Rgb* pixels, const LineRun& run, const Pen& pen, Mix on, Mix gap,
               std::uint32_t phasePx)
{
    if (pen.style == PenStyle::Solid) {
        paintRun(pixels, run, on);
        return;
    }
    const LinePattern pattern = patternOf(pen.style);
    const auto position =
        static_cast<std::uint32_t>((phasePx + run.firstStep % pattern.periodPx) % pattern.periodPx);
    PatternMix<Mix> mix{on, gap, pattern, position};
    paintRun(pixels, run, mix);
}

// The trace's own cases, kept free of clipping and pattern work: solid lines with both ends on
// the canvas, whose extents therefore fit in an int. First a narrow stroke, at most one column
// wide, the bulk of a trace: a straight piece in each column, the first column taking the first
// half of the steps and a tie. The pieces are walked by offset up to an end offset, with no
// count of their own, to keep the loop small.
template <typename Mix>
[[gnu::always_inline]] inline void paintNarrowInside(Rgb* pixels, std::ptrdiff_t width, Mix mix,
                                                     int x0, int y0, int x1, int y1)
{
    const int dx = x1 - x0; // -1, 0 or 1
    const int dy = y1 - y0;
    const int extentY = dy < 0 ? -dy : dy;
    const std::ptrdiff_t strideY = dy < 0 ? -width : width;
    const int steps = std::max(extentY, dx & 1);
    const int secondColumnSteps = dx != 0 ? steps / 2 : 0;
    const std::ptrdiff_t start = y0 * width + x0;
    const std::ptrdiff_t hop = start + (steps - secondColumnSteps) * strideY;
    for (std::ptrdiff_t at = start; at != hop; at += strideY) {
        mix(pixels[at]);
    }
    const std::ptrdiff_t end = hop + secondColumnSteps * strideY + dx;
    for (std::ptrdiff_t at = hop + dx; at != end; at += strideY) {
        mix(pixels[at]);
    }
}

template <typename Mix>
[[gnu::always_inline]] inline void paintWideInside(Rgb* pixels, std::ptrdiff_t width, Mix mix,
                                                   int x0, int y0, int x1, int y1)
{
    const int dx = x1 - x0;
    const int dy = y1 - y0;
    const int extentX = dx < 0 ? -dx : dx;
    const int extentY = dy < 0 ? -dy : dy;
    const std::ptrdiff_t strideX = dx < 0 ? -1 : 1;
    const std::ptrdiff_t strideY = dy < 0 ? -width : width;
    const bool majorIsX = extentX >= extentY;
    const int majorExtent = majorIsX ? extentX : extentY;
    const int minorExtent = majorIsX ? extentY : extentX;
    const LineRun run{y0 * width + x0,
                      majorIsX ? strideX : strideY,
                      majorIsX ? strideY : strideX,
                      -majorExtent,
                      2 * minorExtent,
                      2 * majorExtent,
                      0,
                      static_cast<std::uint64_t>(majorExtent)};
    paintRun(pixels, run, mix);
}

// Unsigned, so that no difference of two ints can overflow.
bool isNarrow(int x0, int x1)
{
    return static_cast<unsigned>(x1) - static_cast<unsigned>(x0) + 1U <= 2U;
}

// Paints the strokes from `from` on, which must lie on the canvas, as long as they end on the
// canvas and are narrow (kNarrow) or wide (!kNarrow); moves `from` to the end of the last one and
// returns how many there were. A function of its own for each kind of stroke, calling nothing,
// with plain pointers and locals that no pixel store can alias: the whole walk stays in
// registers.
template <bool kNarrow, typename Mix>
[[gnu::noinline]] std::size_t paintInsideRun(Rgb* pixels, int width, int height, Mix mix,
                                             Point& from, const int* columns, const int* rows,
                                             std::size_t count)
{
    int x0 = from.x;
    int y0 = from.y;
    std::size_t painted = 0;
    for (; painted < count; ++painted) {
        const int x1 = columns[painted];
        const int y1 = rows[painted];
        // Unsigned, a negative coordinate compares as a huge one.
        const bool inside = static_cast<unsigned>(x1) < static_cast<unsigned>(width) &&
                            static_cast<unsigned>(y1) < static_cast<unsigned>(height);
        if (!inside || isNarrow(x0, x1) != kNarrow) {
            break;
        }
        if constexpr (kNarrow) {
            paintNarrowInside(pixels, width, mix, x0, y0, x1, y1);
        } else {
            paintWideInside(pixels, width, mix, x0, y0, x1, y1);
        }
        x0 = x1;
        y0 = y1;
    }
    from = {x0, y0};
    return painted;
}

template <typename Mix>
void paintSolidInside(Rgb* pixels, std::ptrdiff_t width, Mix mix, int x0, int y0, int x1, int y1)
{
    if (isNarrow(x0, x1)) {
        paintNarrowInside(pixels, width, mix, x0, y0, x1, y1);
    } else {
        paintWideInside(pixels, width, mix, x0, y0, x1, y1);
    }
}

// A half-open box left..right-1 × top..bottom-1.
struct Box {
    int left;
    int top;
    int right;
    int bottom;
};

template <typename Mix>
void paintBox(Rgb* pixels, int width, int height, Box box, Mix mix)
{
    const int left = std::max(box.left, 0);
    const int top = std::max(box.top, 0);
    const int right = std::min(box.right, width);
    const int bottom = std::min(box.bottom, height);
    for (int y = top; y < bottom; ++y) {
        Rgb* row = pixels + static_cast<std::ptrdiff_t>(y) * width;
        for (int x = left; x < right; ++x) {
            mix(row[x]);
        }
    }
}

template <typename Mix>
void paintRectangle(Rgb* pixels, int width, int height, Box box, Mix outline, Mix inside)
{
    paintBox(pixels, width, height, {box.left, box.top, box.right, box.top + 1}, outline);
    if (box.bottom - 1 > box.top) {
        paintBox(pixels, width, height, {box.left, box.bottom - 1, box.right, box.bottom}, outline);
    }
    paintBox(pixels, width, height, {box.left, box.top + 1, box.left + 1, box.bottom - 1}, outline);
    if (box.right - 1 > box.left) {
        paintBox(pixels, width, height, {box.right - 1, box.top + 1, box.right, box.bottom - 1},
                 outline);
    }
    paintBox(pixels, width, height, {box.left + 1, box.top + 1, box.right - 1, box.bottom - 1},
             inside);
}

} // namespace

Canvas::Canvas(int width, int height, Rgb fill)
    : width_(width)
    , height_(height)
    , pixels_(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), fill)
{}

void Canvas::MoveTo(int x, int y)
{
    position_ = Point{x, y};
    patternPositionPx_ = 0;
}

void Canvas::drawSegment(int fromX, int fromY, int toX, int toY)
{
    if (pen.style == PenStyle::Solid && insideCanvas(fromX, fromY) && insideCanvas(toX, toY)) {
        if (pen.mode == PenMode::Copy) {
            paintSolidInside(pixels_.data(), width_, CopyMix{pen.color}, fromX, fromY, toX, toY);
        } else {
            paintSolidInside(pixels_.data(), width_, NotXorMix{pen.color}, fromX, fromY, toX, toY);
        }
        return;
    }
    drawAnySegment(fromX, fromY, toX, toY);
}

void Canvas::PolylineTo(std::span<const int> columns, std::span<const int> rows)
{
    const std::size_t points = std::min(columns.size(), rows.size());
    columns = columns.first(points);
    rows = rows.first(points);
    if (pen.style != PenStyle::Solid) {
        for (std::size_t k = 0; k < points; ++k) {
            LineTo(columns[k], rows[k]);
        }
        return;
    }
    if (pen.mode == PenMode::Copy) {
        solidPolylineTo(CopyMix{pen.color}, columns, rows);
    } else {
        solidPolylineTo(NotXorMix{pen.color}, columns, rows);
    }
}

// LineTo's solid case, point after point: runs of narrow or of wide strokes within the canvas go
// to paintInsideRun, and each stroke that reaches beyond the canvas is drawn as LineTo would.
template <typename Mix>
void Canvas::solidPolylineTo(Mix mix, std::span<const int> columns, std::span<const int> rows)
{
    Point from{position_.x, position_.y};
    std::size_t next = 0;
    while (next < columns.size()) {
        std::size_t painted = 0;
        if (insideCanvas(from.x, from.y)) {
            const auto paintFromNext = [&](auto paintStrokes) {
                painted =
                    paintStrokes(pixels_.data(), width_, height_, mix, from, columns.data() + next,
                                 rows.data() + next, columns.size() - next);
                next += painted;
            };
            paintFromNext(paintInsideRun<true, Mix>);
            if (painted == 0) {
                paintFromNext(paintInsideRun<false, Mix>);
            }
        }
        if (painted == 0) {
            // The stroke starts or ends beyond the canvas.
            const Point to{columns[next], rows[next]};
            if (!outsideCanvas(from.x, from.y, to.x, to.y)) {
                drawAnySegment(from.x, from.y, to.x, to.y);
            }
            from = to;
            ++next;
        }
    }
    position_.x = from.x;
    position_.y = from.y;
}

void Canvas::drawAnySegment(int fromX, int fromY, int toX, int toY)
{
    const std::int64_t dx = std::int64_t{toX} - fromX;
    const std::int64_t dy = std::int64_t{toY} - fromY;
    const std::uint64_t extentX = magnitude(dx);
    const std::uint64_t extentY = magnitude(dy);
    const bool majorIsX = extentX >= extentY;
    const std::uint64_t majorExtent = majorIsX ? extentX : extentY;
    if (majorExtent == 0) {
        return;
    }
    const std::uint32_t phasePx = patternPositionPx_;
    if (pen.style != PenStyle::Solid) {
        patternPositionPx_ =
            static_cast<std::uint32_t>((phasePx + majorExtent % kPatternCyclePx) % kPatternCyclePx);
        if (outsideCanvas(fromX, fromY, toX, toY)) {
            return;
        }
    }

    const std::int64_t stepX = dx < 0 ? -1 : 1;
    const std::int64_t stepY = dy < 0 ? -1 : 1;
    const std::ptrdiff_t strideX = stepX;
    const std::ptrdiff_t strideY = stepY * width_;
    const std::uint64_t minorExtent = majorIsX ? extentY : extentX;
    LineRun run{static_cast<std::ptrdiff_t>(fromY) * width_ + fromX,
                majorIsX ? strideX : strideY,
                majorIsX ? strideY : strideX,
                -static_cast<std::int64_t>(majorExtent),
                2 * static_cast<std::int64_t>(minorExtent),
                2 * static_cast<std::int64_t>(majorExtent),
                0,
                majorExtent};
    if (!insideCanvas(fromX, fromY) || !insideCanvas(toX, toY)) {
        const AxisSpan spanX{fromX, stepX, width_};
        const AxisSpan spanY{fromY, stepY, height_};
        if (!clipLine(majorIsX ? spanX : spanY, majorIsX ? spanY : spanX, majorExtent, minorExtent,
                      majorIsX, width_, run)) {
            return;
        }
    }
    if (pen.mode == PenMode::Copy) {
        paintLine(pixels_.data(), run, pen, CopyMix{pen.color}, CopyMix{brush.color}, phasePx);
    } else {
        paintLine(pixels_.data(), run, pen, NotXorMix{pen.color}, NotXorMix{brush.color}, phasePx);
    }
}

void Canvas::FillRect(int x1, int y1, int x2, int y2)
{
    const Box box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    paintBox(pixels_.data(), width_, height_, box, CopyMix{brush.color});
}

void Canvas::Rectangle(int x1, int y1, int x2, int y2)
{
    const Box box{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
    if (box.left == box.right || box.top == box.bottom) {
        return;
    }
    if (pen.mode == PenMode::Copy) {
        paintRectangle(pixels_.data(), width_, height_, box, CopyMix{pen.color},
                       CopyMix{brush.color});
    } else {
        paintRectangle(pixels_.data(), width_, height_, box, NotXorMix{pen.color},
                       NotXorMix{brush.color});
    }
}

} // namespace torvane
