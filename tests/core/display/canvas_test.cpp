// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/display/canvas.h"
#include "core/display/screen.h"
#include "support/canvas_pixels.h"

#include <algorithm>
#include <climits>
#include <random>
#include <span>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::notXor;
using testing::pixelsOf;

// Checks the canvas's drawing calls pixel by pixel: lines, polylines, pen patterns, clipping,
// filled boxes and rectangles. The expected picture is a handwritten pixel list, a formula, or a
// second canvas drawn another way, such as LineTo against PolylineTo or a small window against a
// large reference. The helpers draw with MoveTo followed by LineTo, and changed pixels are read
// back in row order. Pen position and pattern phase carry over from one stroke to the next, so
// canvases being compared need equivalent strokes in the same order.
std::vector<Point> pixelsUnlike(const Canvas& canvas, Rgb background)
{
    std::vector<Point> found;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if (canvas.pixel(x, y) != background) {
                found.push_back({x, y});
            }
        }
    }
    return found;
}

// Lets a list written in drawing order compare equal to the row-by-row scan of pixelsUnlike.
// Duplicates are kept, so a pixel listed twice makes the comparison fail.
std::vector<Point> inRowOrder(std::vector<Point> points)
{
    std::sort(points.begin(), points.end(),
              [](Point a, Point b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
    return points;
}

// Needs at least one point, since front() is undefined on an empty vector, and coordinates that
// stay within int after the shift. Each call begins with MoveTo and so starts the pen's pattern
// afresh; the last point is reached but not painted.
void drawPolyline(Canvas& canvas, const std::vector<Point>& points, Point shift = {})
{
    canvas.MoveTo(points.front().x + shift.x, points.front().y + shift.y);
    for (std::size_t i = 1; i < points.size(); ++i) {
        canvas.LineTo(points[i].x + shift.x, points[i].y + shift.y);
    }
}

struct LineCase {
    std::string name;
    Point from;
    Point to;
    std::vector<Point> pixels;
};

// Compares the whole set of changed pixels, so a stray pixel fails as surely as a missing one. The
// line has to fit the 14 by 14 canvas, or clipping would shorten the result.
void expectLineDraws(const LineCase& line)
{
    SCOPED_TRACE(line.name);
    Canvas canvas(14, 14, kBackground);
    canvas.pen.color = kRed;
    canvas.MoveTo(line.from.x, line.from.y);
    canvas.LineTo(line.to.x, line.to.y);
    EXPECT_EQ(pixelsUnlike(canvas, kBackground), inRowOrder(line.pixels));
    // The pen rests on the end point although that pixel is left unpainted: the next LineTo starts
    // there and paints it, which is how a polyline covers a joint once.
    EXPECT_EQ(canvas.penPos(), line.to);
}

TEST(CanvasLine, DrawsEveryStepOfTheMajorAxisButTheEndPoint)
{
    // The minor coordinate is rounded to the nearest pixel. "Shallow" goes 3 right and 1 down: the
    // ideal rows are 0, 1/3 and 2/3, which give 0, 0 and 1. "Steep" goes 6 down and 1 right: its
    // fourth pixel lies at column 1.5, a tie, and lands on 2, the end point's side.
    const std::vector<LineCase> lines = {
        {"right", {1, 2}, {5, 2}, {{1, 2}, {2, 2}, {3, 2}, {4, 2}}},
        {"left", {5, 2}, {1, 2}, {{5, 2}, {4, 2}, {3, 2}, {2, 2}}},
        {"down", {3, 1}, {3, 4}, {{3, 1}, {3, 2}, {3, 3}}},
        {"up", {3, 4}, {3, 1}, {{3, 4}, {3, 3}, {3, 2}}},
        {"diagonal", {5, 1}, {2, 4}, {{5, 1}, {4, 2}, {3, 3}}},
        {"one step", {4, 4}, {5, 5}, {{4, 4}}},
        {"shallow", {0, 0}, {3, 1}, {{0, 0}, {1, 0}, {2, 1}}},
        {"steep", {1, 1}, {2, 7}, {{1, 1}, {1, 2}, {1, 3}, {2, 4}, {2, 5}, {2, 6}}},
        {"zero length", {4, 4}, {4, 4}, {}},
    };
    for (const LineCase& line : lines) {
        expectLineDraws(line);
    }
}

// Four steps right and two down: the second step lies exactly halfway between two rows, and a
// tie steps towards the end point. The seven mirror images follow the same rule.
TEST(CanvasLine, EveryOctantRoundsTiesTowardsTheEndPoint)
{
    const Point centre{6, 6};
    const Point end{4, 2};
    // With 2 rows over 4 columns the ideal rows are 0, 0.5, 1 and 1.5, so the steps at 1 and 3 are
    // both ties and go up to 1 and 2. The end {4, 2} is missing because a line leaves it out.
    const std::vector<Point> steps = {{0, 0}, {1, 1}, {2, 1}, {3, 2}};
    for (const bool swapAxes : {false, true}) {
        for (const int signX : {1, -1}) {
            for (const int signY : {1, -1}) {
                // Swaps the axes first, then applies the signs around the centre. With swapAxes,
                // signX -1 and signY 1, the end {4, 2} turns into {2, 4} and lands on {4, 10}.
                // Results stay within 2..10 on both axes, inside the canvas of expectLineDraws.
                const auto place = [&](Point p) {
                    const Point turned = swapAxes ? Point{p.y, p.x} : p;
                    return Point{centre.x + signX * turned.x, centre.y + signY * turned.y};
                };
                LineCase line{"swap " + std::to_string(swapAxes) + " sx " + std::to_string(signX) +
                                  " sy " + std::to_string(signY),
                              centre,
                              place(end),
                              {}};
                for (const Point step : steps) {
                    line.pixels.push_back(place(step));
                }
                expectLineDraws(line);
            }
        }
    }
}

TEST(CanvasPolyline, DrawsEachJointOnce)
{
    Canvas canvas(8, 8, kBackground);
    canvas.pen = {kTraceColour, PenStyle::Solid, PenMode::NotXor};
    drawPolyline(canvas, {{1, 1}, {5, 1}, {5, 5}, {1, 5}, {1, 1}});

    const std::vector<Point> changed = pixelsUnlike(canvas, kBackground);
    // Four sides of 4 pixels each, every side leaving its end to the next one. In NotXor a joint
    // painted twice would return to the background and lower the count.
    EXPECT_EQ(changed.size(), 16U);
    for (const Point p : changed) {
        EXPECT_EQ(canvas.pixel(p.x, p.y), rgb(252, 251, 253)) << p.x << "," << p.y;
    }
}

TEST(CanvasPolyline, NotXorPixelsCoveredTwiceShowThePictureBeneath)
{
    Canvas canvas(12, 10, kBackground);
    canvas.pen = {kTraceColour, PenStyle::Solid, PenMode::NotXor};
    // The first stroke covers columns 2 to 8 of row 3 and the second comes back over 9 to 5, so 5
    // to 8 cancel out. Column 4 is covered by the first stroke and again as the start of the
    // third, so it cancels too. That leaves 2, 3 and 9 on the row, and rows 4 to 7 of column 4.
    const std::vector<Point> folding = {{2, 3}, {9, 3}, {4, 3}, {4, 8}};

    drawPolyline(canvas, folding);
    EXPECT_EQ(pixelsUnlike(canvas, kBackground),
              inRowOrder({{2, 3}, {3, 3}, {9, 3}, {4, 4}, {4, 5}, {4, 6}, {4, 7}}));

    drawPolyline(canvas, folding);
    EXPECT_EQ(pixelsUnlike(canvas, kBackground), std::vector<Point>{});
}

TEST(CanvasPolyline, DrawingTwiceInNotXorRestoresAnyPicture)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<std::uint32_t> colour(0, 0xFFFFFF);
    // Reaches past all four edges of the 32 by 24 canvas, so that clipped strokes have to cancel
    // as exactly as visible ones.
    std::uniform_int_distribution<int> coordinate(-10, 40);
    Canvas canvas(32, 24);
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            // Only the low 24 bits vary here; the top byte is 0xFF in each pixel, unlike in
            // randomCanvas, where it is random as well.
            canvas.setPixel(x, y, 0xFF000000U | colour(random));
        }
    }
    const std::vector<Rgb> before = pixelsOf(canvas);
    for (const PenStyle style :
         {PenStyle::Solid, PenStyle::Dash, PenStyle::Dot, PenStyle::ShortDash, PenStyle::FineDot}) {
        canvas.pen = {kTraceColour, style, PenMode::NotXor};
        std::vector<Point> polyline;
        for (int i = 0; i < 40; ++i) {
            polyline.push_back({coordinate(random), coordinate(random)});
        }
        drawPolyline(canvas, polyline);
        // Without this check, a canvas that drew nothing at all would pass the restoring check
        // below.
        EXPECT_NE(pixelsOf(canvas), before);
        // Restoring works for broken styles too because drawPolyline starts with MoveTo: the
        // pattern restarts, and dashes and gaps fall on the same pixels as in the first pass.
        drawPolyline(canvas, polyline);
        EXPECT_EQ(pixelsOf(canvas), before);
    }
}

// Random polylines of every kind drawn both ways, with every style and mode, on a canvas of
// random pixels, some of them not opaque.
class PolylineToTest : public ::testing::Test {
protected:
    static constexpr int kWidthPx = 48;
    static constexpr int kHeightPx = 36;

    Canvas randomCanvas()
    {
        Canvas canvas(kWidthPx, kHeightPx);
        // A default-constructed distribution spans all 32 bits, so the top byte of a pixel varies
        // along with its colour.
        std::uniform_int_distribution<std::uint32_t> anyPixel;
        for (int y = 0; y < kHeightPx; ++y) {
            for (int x = 0; x < kWidthPx; ++x) {
                canvas.setPixel(x, y, anyPixel(random));
            }
        }
        return canvas;
    }

    // Both bounds are included, and low must not exceed high. Each call advances the fixture's
    // shared generator, so adding or removing a draw changes all the random data that follows it
    // in the test.
    int uniform(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); }

    // Columns that mostly step on by `maxStepPx` or less, as a trace does, with turns back and
    // jumps; rows that wander over the canvas, fold back and go out past every edge.
    std::vector<Point> tracelike(int points, int maxStepPx)
    {
        std::vector<Point> polyline;
        Point at{uniform(-5, kWidthPx / 2), uniform(-5, kHeightPx + 5)};
        for (int i = 0; i < points; ++i) {
            // One value in twenty each for a step back, a jump to the right and a fresh row
            // anywhere; the other seventeen give the ordinary small step.
            const int kind = uniform(0, 19);
            // The extra -1 keeps the range valid when maxStepPx is 0: the step back is then
            // exactly -1. With maxStepPx 8 it is anything from -25 to -1.
            at.x += kind == 0   ? uniform(-3 * maxStepPx - 1, -1)
                    : kind == 1 ? uniform(10, 30)
                                : uniform(0, maxStepPx);
            at.y = kind == 2 ? uniform(-40, kHeightPx + 40) : at.y + uniform(-9, 9);
            polyline.push_back(at);
        }
        return polyline;
    }

    // About one point in ten may lie anywhere in the int range, so the distance between neighbours
    // can exceed what an int holds. The others stay within 20 pixels of the canvas.
    std::vector<Point> scattered(int points)
    {
        std::vector<Point> polyline;
        for (int i = 0; i < points; ++i) {
            const bool far = uniform(0, 9) == 0;
            polyline.push_back(
                far ? Point{uniform(INT_MIN, INT_MAX), uniform(INT_MIN, INT_MAX)}
                    : Point{uniform(-20, kWidthPx + 20), uniform(-20, kHeightPx + 20)});
        }
        return polyline;
    }

    // The fixed seed makes each run draw the same sequence, so the trial number in a failure is
    // enough to find the case again.
    std::mt19937 random{2024};
};

TEST_F(PolylineToTest, DrawsWhatLineToDrawsPointByPoint)
{
    const std::vector<PenStyle> styles = {PenStyle::Solid, PenStyle::Dash, PenStyle::Dot,
                                          PenStyle::ShortDash, PenStyle::FineDot};
    const std::vector<PenMode> modes = {PenMode::Copy, PenMode::NotXor};
    for (int trial = 0; trial < 600; ++trial) {
        SCOPED_TRACE(trial);
        std::vector<Point> polyline;
        switch (trial % 4) {
        case 0:
            polyline = tracelike(uniform(1, 80), 1);
            break;
        case 1:
            polyline = tracelike(uniform(1, 80), uniform(2, 8));
            break;
        case 2:
            // Several points to a column, as at the slow time bases, and now and then none.
            polyline = tracelike(uniform(0, 40), 0);
            break;
        default:
            polyline = scattered(uniform(1, 12));
        }
        const Pen pen{0xFF000000U |
                          std::uniform_int_distribution<std::uint32_t>(0, 0xFFFFFF)(random),
                      styles[static_cast<std::size_t>(uniform(0, 2))],
                      modes[static_cast<std::size_t>(uniform(0, 1))]};
        const Point start{uniform(-3, kWidthPx + 3), uniform(-3, kHeightPx + 3)};
        // A few strokes before, so that a pattern is already under way.
        const std::vector<Point> lead = tracelike(uniform(0, 3), 4);

        Canvas byLineTo = randomCanvas();
        byLineTo.pen = pen;
        byLineTo.brush.color = kLime;
        // Copied once pen and brush are set, so that both canvases start out alike. A second call
        // to randomCanvas would give a different picture, as the generator has moved on.
        Canvas byPolyline = byLineTo;
        for (Canvas* canvas : {&byLineTo, &byPolyline}) {
            canvas->MoveTo(start.x, start.y);
            for (const Point p : lead) {
                canvas->LineTo(p.x, p.y);
            }
        }
        std::vector<int> columns;
        std::vector<int> rows;
        for (const Point p : polyline) {
            // One canvas takes the points one at a time while the same coordinates are gathered
            // into two parallel arrays for the single PolylineTo call. Neither canvas gets a
            // MoveTo here, so the polyline continues from where the lead strokes ended.
            byLineTo.LineTo(p.x, p.y);
            columns.push_back(p.x);
            rows.push_back(p.y);
        }
        byPolyline.PolylineTo(columns, rows);
        // With no points at all, both pens must still stand where the lead strokes, or the MoveTo
        // before them, left them.
        EXPECT_EQ(byPolyline.penPos(), byLineTo.penPos());
        // One more patterned stroke on each: it shows the same pattern phase.
        const Point after{uniform(0, kWidthPx - 1), uniform(0, kHeightPx - 1)};
        for (Canvas* canvas : {&byLineTo, &byPolyline}) {
            // Switching to Dash without a MoveTo makes the phase visible even when the trial's own
            // pen was solid. If PolylineTo had counted one pixel too many or too few, the dashes
            // of this stroke would be displaced.
            canvas->pen.style = PenStyle::Dash;
            canvas->LineTo(after.x, after.y);
        }
        ASSERT_EQ(pixelsOf(byPolyline), pixelsOf(byLineTo));
    }
}

TEST_F(PolylineToTest, DrawsAsManyPointsAsTheShorterSpanHolds)
{
    // Five columns against three rows make three points: {5, 7}, {9, 3} and {9, 30}. The swapped
    // canvas below gets three columns and five rows, so that either span is the shorter one once.
    const std::vector<int> columns = {5, 9, 9, 20, 30};
    const std::vector<int> rows = {7, 3, 30};
    Canvas byLineTo = randomCanvas();
    byLineTo.pen = {kTraceColour, PenStyle::Solid, PenMode::NotXor};
    Canvas byPolyline = byLineTo;
    Canvas swapped = byLineTo;
    byLineTo.MoveTo(1, 1);
    for (std::size_t k = 0; k < rows.size(); ++k) {
        byLineTo.LineTo(columns[k], rows[k]);
    }
    byPolyline.MoveTo(1, 1);
    byPolyline.PolylineTo(columns, rows);
    swapped.MoveTo(1, 1);
    swapped.PolylineTo(std::span(columns).first(rows.size()), std::vector<int>{7, 3, 30, 0, 0});
    EXPECT_EQ(byPolyline.penPos(), (Point{9, 30}));
    EXPECT_EQ(pixelsOf(byPolyline), pixelsOf(byLineTo));
    EXPECT_EQ(pixelsOf(swapped), pixelsOf(byLineTo));
}

TEST(CanvasNotXor, GivesTheComplementOfPenXorPicture)
{
    struct Case {
        Rgb beneath;
        Rgb shown;
    };
    // The black case gives the complement of the pen itself, so the pen is (0, 162, 165). For
    // rgb(10, 22, 15) the exclusive or is (10, 180, 170), whose complement is (245, 75, 85). The
    // pen over its own colour gives zero and hence white. The last case starts from a pixel with a
    // zero top byte.
    const std::vector<Case> cases = {
        {kBackground, rgb(252, 251, 253)},  {rgb(3, 134, 190), rgb(252, 219, 228)},
        {kBlack, rgb(255, 93, 90)},         {kRed, rgb(0, 93, 90)},
        {kYellow, rgb(0, 162, 90)},         {rgb(10, 22, 15), rgb(245, 75, 85)},
        {kTraceColour, rgb(255, 255, 255)}, {0x00030A0FU, rgb(252, 87, 85)},
    };
    for (const Case& c : cases) {
        Canvas canvas(3, 1);
        canvas.setPixel(0, 0, c.beneath);
        canvas.pen = {kTraceColour, PenStyle::Solid, PenMode::NotXor};
        canvas.MoveTo(0, 0);
        // One step long, so it paints column 0 and leaves out its end at column 1.
        canvas.LineTo(1, 0);
        EXPECT_EQ(canvas.pixel(0, 0), c.shown) << std::hex << c.beneath;
    }
}

// A pattern repeats every periodPx pixels: onPx in the pen colour, then the remainder as a gap.
struct PatternCase {
    PenStyle style;
    int onPx;
    int periodPx;
};
const std::vector<PatternCase> kPatterns = {{PenStyle::Dash, 18, 24},
                                            {PenStyle::Dot, 3, 3 + 3},
                                            {PenStyle::ShortDash, 8, 8 + 4},
                                            {PenStyle::FineDot, 1, 1 + 2}};

// Row 1 of a 60-pixel canvas after the drawing, against the pattern placed so that pixel x has
// position x + shift along the line.
void expectPatternRow(const Canvas& canvas, const PatternCase& pattern, int shift, int fromX = 0)
{
    // x + shift must not be negative, because % would then give a negative remainder, which counts
    // as "on". A caller with shift -10 therefore starts at x 10. For Dash with shift 50, x 0 has
    // position 2 in the period and is red, and x 16 has position 18, the first pixel of the gap.
    for (int x = fromX; x < canvas.width(); ++x) {
        const bool on = (x + shift) % pattern.periodPx < pattern.onPx;
        EXPECT_EQ(canvas.pixel(x, 1), on ? kRed : kBackground) << "x " << x;
    }
}

// The canvas starts black, which is neither the pen's nor the brush's colour, so a gap that was
// skipped instead of painted shows up as a mismatch.
Canvas patternCanvas(PenStyle style)
{
    Canvas canvas(60, 3, kBlack);
    canvas.pen = {kRed, style, PenMode::Copy};
    canvas.brush.color = kBackground;
    return canvas;
}

TEST(CanvasPattern, GapsAreOpaqueInTheBrushColour)
{
    for (const PatternCase& pattern : kPatterns) {
        Canvas canvas = patternCanvas(pattern.style);
        canvas.MoveTo(0, 1);
        canvas.LineTo(60, 1);
        expectPatternRow(canvas, pattern, 0);
    }
}

TEST(CanvasPattern, RunsOnAcrossLineToAndRestartsAtMoveTo)
{
    for (const PatternCase& pattern : kPatterns) {
        Canvas split = patternCanvas(pattern.style);
        // The joints at 7 and 20 must leave no trace: the row has to equal the one drawn in a
        // single stroke.
        drawPolyline(split, {{0, 1}, {7, 1}, {20, 1}, {60, 1}});
        expectPatternRow(split, pattern, 0);

        Canvas restarted = patternCanvas(pattern.style);
        drawPolyline(restarted, {{0, 1}, {10, 1}});
        // This second call moves to the point where the pen already stands. That alone must
        // restart the pattern, so pixel x now has position x - 10.
        drawPolyline(restarted, {{10, 1}, {60, 1}});
        expectPatternRow(restarted, pattern, -10, 10);
    }
}

TEST(CanvasPattern, ClippedPixelsCountAlongTheLine)
{
    for (const PatternCase& pattern : kPatterns) {
        Canvas canvas = patternCanvas(pattern.style);
        // Position counts steps of the major axis, not geometric length. Each slanted stroke spans
        // 20 columns and 10 rows and counts 20, and 10 more steps lead from x -10 to x 0, so the
        // first visible pixel has position 50.
        drawPolyline(canvas, {{-50, 1}, {-30, -9}, {-10, 1}, {60, 1}});
        expectPatternRow(canvas, pattern, 20 + 20 + 10);
    }
}

TEST(CanvasPattern, TurnsCornersWithoutRestarting)
{
    Canvas canvas(12, 40, kBlack);
    canvas.pen = {kRed, PenStyle::Dot, PenMode::Copy};
    canvas.brush.color = kBackground;
    drawPolyline(canvas, {{0, 0}, {10, 0}, {10, 40}});
    for (int y = 0; y < 40; ++y) {
        // The first leg paints columns 0 to 9, so the corner pixel is position 10 and belongs to
        // the second leg. 10 % 6 is 4, a gap; the next dot starts at y 2, where the position is
        // 12.
        EXPECT_EQ(canvas.pixel(10, y), (10 + y) % 6 < 3 ? kRed : kBackground) << "y " << y;
    }
}

TEST(CanvasPattern, GapsUseThePenModeToo)
{
    Canvas canvas(12, 1, kBackground);
    canvas.pen = {kTraceColour, PenStyle::Dot, PenMode::NotXor};
    canvas.brush.color = kBackground;
    canvas.MoveTo(0, 0);
    canvas.LineTo(12, 0);
    for (int x = 0; x < 12; ++x) {
        // In the gaps the brush meets a picture of its own colour: the exclusive or is zero and
        // its complement white. Copied gaps would have left the background unchanged.
        EXPECT_EQ(canvas.pixel(x, 0), x % 6 < 3 ? rgb(252, 251, 253) : rgb(255, 255, 255));
    }
}

// The window must hold exactly what the same polyline, shifted, leaves on a canvas large enough
// to hold it whole.
struct ClipGeometry {
    Point windowSize;
    Point shift; // where the window's origin lies on the reference
    // Has to contain every shifted point; otherwise the reference would be clipped as well and
    // prove nothing.
    Point referenceSize;
};

void expectClippedLikeUnclipped(const std::vector<Point>& polyline, const Pen& pen,
                                const ClipGeometry& geometry)
{
    Canvas window(geometry.windowSize.x, geometry.windowSize.y, kBackground);
    Canvas reference(geometry.referenceSize.x, geometry.referenceSize.y, kBackground);
    const Point shift = geometry.shift;
    for (Canvas* canvas : {&window, &reference}) {
        canvas->pen = pen;
        // Differs from the background, so that the gaps of patterned pens are compared too.
        canvas->brush.color = kYellow;
    }
    drawPolyline(window, polyline);
    drawPolyline(reference, polyline, shift);
    for (int y = 0; y < window.height(); ++y) {
        for (int x = 0; x < window.width(); ++x) {
            // A failed ASSERT returns from this helper alone; the calling test goes on with its
            // next polyline.
            ASSERT_EQ(window.pixel(x, y), reference.pixel(x + shift.x, y + shift.y))
                << "at " << x << "," << y;
        }
    }
}

TEST(CanvasClipping, DrawsExactlyTheVisiblePixelsOfTheUnclippedLine)
{
    std::mt19937 random(1601);
    const std::vector<Pen> pens = {{kRed, PenStyle::Solid, PenMode::Copy},
                                   {kRed, PenStyle::Dash, PenMode::Copy},
                                   {kTraceColour, PenStyle::Dot, PenMode::NotXor}};
    const int marginPx = 120;
    // x runs from -120 to 159, which the shift of 120 maps to 0..279 on a reference 280 wide. y
    // maps to 0..269 on a height of 270 in the same way.
    std::uniform_int_distribution<int> x(-marginPx, 40 + marginPx - 1);
    std::uniform_int_distribution<int> y(-marginPx, 30 + marginPx - 1);
    for (int trial = 0; trial < 300; ++trial) {
        SCOPED_TRACE(trial);
        const std::vector<Point> polyline = {
            {x(random), y(random)}, {x(random), y(random)}, {x(random), y(random)}};
        expectClippedLikeUnclipped(
            polyline, pens[trial % pens.size()],
            {{40, 30}, {marginPx, marginPx}, {40 + 2 * marginPx, 30 + 2 * marginPx}});
    }
}

// Every line between two points of a grid around a small window: entries through each edge at
// every slope, including those where the first visible step is a rounding tie.
TEST(CanvasClipping, EveryLineAroundASmallWindowMatchesTheUnclippedLine)
{
    const Point windowSize{7, 5};
    const int marginPx = 9;
    Canvas window(windowSize.x, windowSize.y, kBackground);
    Canvas reference(windowSize.x + 2 * marginPx, windowSize.y + 2 * marginPx, kBackground);
    // Holds 25 by 23 points, 575 in all, so the loops below draw 330625 lines, zero-length ones
    // included.
    std::vector<Point> grid;
    for (int y = -marginPx; y < windowSize.y + marginPx; ++y) {
        for (int x = -marginPx; x < windowSize.x + marginPx; ++x) {
            grid.push_back({x, y});
        }
    }
    for (const Point from : grid) {
        for (const Point to : grid) {
            drawPolyline(window, {from, to});
            drawPolyline(reference, {from, to}, {marginPx, marginPx});
            for (int y = 0; y < windowSize.y; ++y) {
                for (int x = 0; x < windowSize.x; ++x) {
                    ASSERT_EQ(window.pixel(x, y), reference.pixel(x + marginPx, y + marginPx))
                        << from.x << "," << from.y << " to " << to.x << "," << to.y << " at " << x
                        << "," << y;
                    // Wiping the compared pixels lets both canvases serve for the next line. Paint
                    // in the reference's margin stays behind, but it is never read.
                    window.setPixel(x, y, kBackground);
                    reference.setPixel(x + marginPx, y + marginPx, kBackground);
                }
            }
        }
    }
}

TEST(CanvasClipping, LongSteepAndLongShallowLines)
{
    const Pen dash{kRed, PenStyle::Dash, PenMode::Copy};
    // The shift of {10, 2000} takes x -3..45 to 7..55 and y -2000..2000 to 0..4000, within the 60
    // by 4030 reference. Below, x -6000..6000 becomes 0..12000 and y -2..31 becomes 8..41.
    expectClippedLikeUnclipped({{-3, -2000}, {45, 2000}, {5, -1500}}, dash,
                               {{40, 30}, {10, 2000}, {60, 4030}});
    expectClippedLikeUnclipped({{-6000, 31}, {6000, -2}, {-5000, 12}}, dash,
                               {{40, 30}, {6000, 10}, {12040, 50}});
}

// A trace at the fastest time base runs out to x = 12800, rising above the top edge.
TEST(CanvasClipping, TraceRunningFarRightOfTheScreen)
{
    std::vector<Point> trace;
    for (int i = 0; i <= 1600; ++i) {
        // Every third point sits at -7 and the others between 234 and 283, so the trace keeps
        // crossing the top edge. Shifted down by 10 it spans rows 3 to 293 of the reference.
        trace.push_back({8 * i, i % 3 == 0 ? -7 : 283 - i % 50});
    }
    expectClippedLikeUnclipped(trace, {kTraceColour, PenStyle::Solid, PenMode::NotXor},
                               {{378, 378}, {0, 10}, {12801, 400}});
}

TEST(CanvasClipping, LinesAcrossTheWholeIntegerRange)
{
    // The two ends are 2^32 - 1 columns apart, more than an int can hold, while ten pixels of the
    // line are visible.
    Canvas row(10, 6, kBackground);
    row.MoveTo(INT_MIN, 3);
    row.LineTo(INT_MAX, 3);
    std::vector<Point> expected;
    for (int x = 0; x < 10; ++x) {
        expected.push_back({x, 3});
    }
    EXPECT_EQ(pixelsUnlike(row, kBackground), expected);

    Canvas diagonal(10, 6, kBackground);
    diagonal.MoveTo(INT_MAX, INT_MAX);
    diagonal.LineTo(INT_MIN, INT_MIN);
    expected.clear();
    // The line is drawn from the bottom right, but pixelsUnlike reports rows from the top. The
    // canvas is 6 rows high, so the diagonal leaves it after {5, 5}.
    for (int i = 0; i < 6; ++i) {
        expected.push_back({i, i});
    }
    EXPECT_EQ(pixelsUnlike(diagonal, kBackground), expected);
}

TEST(CanvasClipping, LinesWhollyOutsideLeaveTheCanvasUntouched)
{
    // The canvas is 20 by 10, so column 20 and row 10 are the first ones outside. On the line from
    // {-5, 3} to {3, -5}, x + y stays at -2, so it misses the corner pixel {0, 0}.
    const std::vector<std::vector<Point>> outside = {
        {{25, 3}, {40, 8}},          // right
        {{20, 4}, {35, 4}},          // from the first column beyond the right edge
        {{-10, 0}, {-1, 9}},         // left
        {{0, -5}, {19, -1}},         // above
        {{3, 10}, {15, 30}},         // below
        {{5, -3}, {5, 0}},           // ends on the top row, which it leaves out
        {{-5, 3}, {3, -5}},          // passes by the top-left corner
        {{12800, -7}, {12808, 283}}, // far right
        {{7, -2000}, {3, -2002}, {3, -1998}, {7, -2002}}, // a marker dragged far above
    };
    for (const PenStyle style : {PenStyle::Solid, PenStyle::Dash}) {
        for (const PenMode mode : {PenMode::Copy, PenMode::NotXor}) {
            for (const std::vector<Point>& polyline : outside) {
                Canvas canvas(20, 10, kBackground);
                canvas.pen = {kRed, style, mode};
                drawPolyline(canvas, polyline);
                EXPECT_EQ(pixelsUnlike(canvas, kBackground), std::vector<Point>{})
                    << polyline.front().x << "," << polyline.front().y;
            }
        }
    }
}

// Two opposite corners, in any order where a test says so. The larger coordinate of each axis is
// exclusive, so equal coordinates make an empty box.
struct Box {
    int x1;
    int y1;
    int x2;
    int y2;
};

TEST(CanvasFillRect, FillsTheClippedHalfOpenBoxInCopyMode)
{
    // Covers clipping at the top left, swapped corners, a box inside, extents too large for an
    // int, a box starting at the first column outside, and one of zero width.
    const std::vector<Box> boxes = {
        {-5, -5, 3, 2}, {3, 2, -5, -5}, {4, 1, 9, 6}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
        {12, 0, 30, 5}, {4, 4, 4, 9},
    };
    for (const Box& box : boxes) {
        Canvas canvas(12, 8, kBackground);
        // The pen is set to a dotted NotXor to show that FillRect follows neither its style nor
        // its mode.
        canvas.pen = {kTraceColour, PenStyle::Dot, PenMode::NotXor};
        canvas.brush.color = kLime;
        canvas.FillRect(box.x1, box.y1, box.x2, box.y2);
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                const bool inside = x >= std::min(box.x1, box.x2) && x < std::max(box.x1, box.x2) &&
                                    y >= std::min(box.y1, box.y2) && y < std::max(box.y1, box.y2);
                ASSERT_EQ(canvas.pixel(x, y), inside ? kLime : kBackground)
                    << box.x1 << "," << box.y1 << "," << box.x2 << "," << box.y2 << " at " << x
                    << "," << y;
            }
        }
    }
}

// Each pixel of left..right-1 × top..bottom-1 is drawn once: the border with the pen, the rest
// with the brush, both in the pen's mode.
Rgb expectedRectanglePixel(int x, int y, Box box, const Canvas& canvas, Rgb beneath)
{
    // Expects x1 <= x2 and y1 <= y2; with swapped corners every pixel would count as outside.
    if (x < box.x1 || x >= box.x2 || y < box.y1 || y >= box.y2) {
        return beneath;
    }
    // A box one or two pixels wide or high is all border. {2, 1, 5, 4} is 3 by 3 and leaves a
    // single brush pixel, {3, 2}.
    const bool border = x == box.x1 || x == box.x2 - 1 || y == box.y1 || y == box.y2 - 1;
    const Rgb colour = border ? canvas.pen.color : canvas.brush.color;
    return canvas.pen.mode == PenMode::Copy ? colour : notXor(colour, beneath);
}

TEST(CanvasRectangle, OutlinesAndFillsTheSameWhicheverCornerOrder)
{
    const Box box{2, 2, 8, 14};
    const std::vector<Box> orders = {box,
                                     {box.x2, box.y2, box.x1, box.y1},
                                     {box.x1, box.y2, box.x2, box.y1},
                                     {box.x2, box.y1, box.x1, box.y2}};
    for (const Box& order : orders) {
        Canvas canvas(10, 16, kBackground);
        canvas.pen.color = kLime;
        canvas.brush.color = kBlack;
        canvas.Rectangle(order.x1, order.y1, order.x2, order.y2);
        for (int y = 0; y < canvas.height(); ++y) {
            for (int x = 0; x < canvas.width(); ++x) {
                // Compared with the ordered box, not with the order passed to Rectangle, so all
                // four corner orders must give the same picture.
                ASSERT_EQ(canvas.pixel(x, y),
                          expectedRectanglePixel(x, y, box, canvas, kBackground))
                    << order.x1 << "," << order.y1 << " at " << x << "," << y;
            }
        }
    }
}

TEST(CanvasRectangle, DrawsEachPixelOnceAndClips)
{
    // {-5, -5, 5, 5} shows its border at column 4 and row 4 alone: the canvas edge where it is cut
    // must not gain an outline. {4, 4, 4, 9} has no width and paints nothing.
    const std::vector<Box> boxes = {{3, 3, 4, 7},   {3, 3, 9, 4},   {3, 3, 5, 5}, {2, 1, 5, 4},
                                    {-5, -5, 5, 5}, {6, 2, 20, 20}, {4, 4, 4, 9}};
    // In NotXor a corner painted by two sides, or a fill running under the border, would change
    // the result, whereas Copy would hide a double corner.
    for (const PenMode mode : {PenMode::Copy, PenMode::NotXor}) {
        for (const Box& box : boxes) {
            Canvas canvas(10, 8, kBackground);
            canvas.pen = {kTraceColour, PenStyle::Solid, mode};
            canvas.brush.color = kRed;
            canvas.Rectangle(box.x1, box.y1, box.x2, box.y2);
            for (int y = 0; y < canvas.height(); ++y) {
                for (int x = 0; x < canvas.width(); ++x) {
                    ASSERT_EQ(canvas.pixel(x, y),
                              expectedRectanglePixel(x, y, box, canvas, kBackground))
                        << box.x1 << "," << box.y1 << "," << box.x2 << "," << box.y2 << " at " << x
                        << "," << y;
                }
            }
        }
    }
}

} // namespace
} // namespace torvane
