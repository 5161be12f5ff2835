// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/display/level_strip.h"

#include <cstdint>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace torvane {
namespace {

TEST(NiveauDuGlissement, MapsTheDraggedRowToALevelUnclamped)
{
    struct Case {
        std::int32_t y;
        std::int32_t level;
    };
    const std::vector<Case> cases = {
        {-1, 129},
        {0, 128},
        {1, 127},
        {97, 64},
        {193, 0},
        {194, 0},
        {195, 0},
        {196, -1},
        {384, -125},
        {-1000, 791},
        {std::numeric_limits<std::int32_t>::min(), 1'422'708'045},
        {std::numeric_limits<std::int32_t>::max(), -1'422'707'787},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(niveauDuGlissement(c.y), c.level) << "y = " << c.y;
    }
}

TEST(LigneDuNiveau, PlacesTheSliderLevelOnTheStrip)
{
    struct Case {
        std::int32_t level;
        std::int32_t row;
    };
    const std::vector<Case> cases = {{0, 194}, {1, 192}, {64, 97}, {127, 1}, {128, 0}};
    for (const Case& c : cases) {
        EXPECT_EQ(ligneDuNiveau(c.level), c.row) << "level " << c.level;
    }
}

// The window's own background, which shows around the strip's black clearing rectangle.
constexpr Rgb kWindowColour = rgb(240, 240, 240);

// The strip picture as the drawings should leave it, built pixel by pixel from their description.
class ExpectedStrip {
public:
    ExpectedStrip()
        : pixels_(kStripWidth * kStripHeight, kWindowColour)
    {}

    // The clearing rectangle covers columns 2..7 and rows 2..383, black outline and black inside.
    void clear()
    {
        for (int y = 2; y <= 383; ++y) {
            for (int x = 2; x <= 7; ++x) {
                set(x, y, kBlack);
            }
        }
    }

    void lime(const std::vector<Point>& points)
    {
        for (const Point p : points) {
            set(p.x, p.y, kLime);
        }
    }

    Rgb at(int x, int y) const { return pixels_[static_cast<std::size_t>(y * kStripWidth + x)]; }

private:
    void set(int x, int y, Rgb colour)
    {
        pixels_[static_cast<std::size_t>(y * kStripWidth + x)] = colour;
    }

    std::vector<Rgb> pixels_;
};

// Lines leave out their end point, and where a line's exact row lies halfway between two pixels
// it takes the one towards its end point.
//
// Activation: (3,196) up to (3,192), down to the tip (7,194), back to (3,196). The first stroke
// draws (3,196) itself, so the triangle is closed.
const std::vector<Point> kActivationTriangle = {
    {3, 196}, {3, 195}, {3, 194}, {3, 193}, // (3,196) -> (3,192)
    {3, 192}, {4, 193}, {5, 193}, {6, 194}, // (3,192) -> (7,194)
    {7, 194}, {6, 195}, {5, 195}, {4, 196}, // (7,194) -> (3,196)
};

// Later marker with its tip at row y: (7,y) to (3,y-2), down to (3,y+2), across to (7,y-2), which
// is left out, so the marker is open. Only the pixels that fall on the strip are listed.
std::vector<Point> markerAt(std::int64_t y)
{
    struct Offset {
        int x;
        int dy;
    };
    const std::vector<Offset> offsets = {
        {7, 0},  {6, -1}, {5, -1}, {4, -2}, // (7,y) -> (3,y-2)
        {3, -2}, {3, -1}, {3, 0},  {3, 1},  // (3,y-2) -> (3,y+2)
        {3, 2},  {4, 1},  {5, 0},  {6, -1}, // (3,y+2) -> (7,y-2)
    };
    std::vector<Point> points;
    for (const Offset o : offsets) {
        const std::int64_t row = y + o.dy;
        if (row >= 0 && row < kStripHeight) {
            points.push_back({o.x, static_cast<int>(row)});
        }
    }
    return points;
}

// A strip in the window's colour whose pen and brush are as unlike the strip's as can be, so that
// a drawing relying on what it inherits shows.
Canvas unlikeStrip()
{
    Canvas strip(kStripWidth, kStripHeight, kWindowColour);
    strip.pen = Pen{kRed, PenStyle::Dash, PenMode::NotXor};
    strip.brush = Brush{kYellow};
    return strip;
}

std::string differences(const Canvas& actual, const ExpectedStrip& expected)
{
    std::ostringstream out;
    int count = 0;
    for (int y = 0; y < kStripHeight; ++y) {
        for (int x = 0; x < kStripWidth; ++x) {
            if (actual.pixel(x, y) != expected.at(x, y) && count++ < 20) {
                out << " (" << x << "," << y << ") is " << std::hex << actual.pixel(x, y) << " not "
                    << expected.at(x, y) << std::dec << ";";
            }
        }
    }
    return count == 0 ? std::string{} : std::to_string(count) + " pixels differ:" + out.str();
}

TEST(DessineMarqueurActivation, ClearsTheStripAndDrawsAClosedTriangleAtLevelZero)
{
    Canvas strip = unlikeStrip();
    dessineMarqueurActivation(strip);

    ExpectedStrip expected;
    expected.clear();
    expected.lime(kActivationTriangle);
    EXPECT_EQ(differences(strip, expected), "");
    EXPECT_EQ(strip.pixel(3, 196), kLime) << "the triangle is closed";
}

TEST(DessineMarqueur, ReplacesTheActivationPictureWithAnOpenMarkerAtAnyRow)
{
    const std::vector<std::int32_t> rows = {
        97,
        194,
        196,
        300, // well inside
        2,
        1,
        0,
        -1,
        -2,
        -3, // at and above the top, partly beyond the clearing rectangle
        382,
        383,
        384,
        385,
        386,
        387, // at and below the bottom
        -1000,
        std::numeric_limits<std::int32_t>::min(),
        std::numeric_limits<std::int32_t>::max(),
    };
    for (const std::int32_t y : rows) {
        Canvas strip = unlikeStrip();
        dessineMarqueurActivation(strip);
        strip.pen = Pen{kRed, PenStyle::Dot, PenMode::NotXor};
        strip.brush = Brush{kYellow};
        dessineMarqueur(strip, y);

        ExpectedStrip expected;
        expected.clear();
        expected.lime(markerAt(y));
        EXPECT_EQ(differences(strip, expected), "") << "marker at " << y;
    }

    Canvas strip = unlikeStrip();
    dessineMarqueur(strip, 100);
    EXPECT_EQ(strip.pixel(7, 98), kBlack) << "the marker is open";
}

TEST(DessineMarqueur, LeavesMarkerPixelsOutsideTheClearingRectangle)
{
    Canvas strip = unlikeStrip();
    dessineMarqueur(strip, 0);
    dessineMarqueur(strip, 384);
    dessineMarqueur(strip, 150);

    ExpectedStrip expected;
    expected.clear();
    expected.lime(markerAt(0));
    expected.clear();
    expected.lime(markerAt(384));
    expected.clear();
    expected.lime(markerAt(150));
    EXPECT_EQ(differences(strip, expected), "");
    EXPECT_EQ(strip.pixel(3, 0), kLime);
    EXPECT_EQ(strip.pixel(3, 384), kLime);
}

} // namespace
} // namespace torvane
