// SPDX-License-Identifier: GPL-3.0-or-later
// Reads the screen out of a screenshot for the reliability script, in the colours the core draws
// it with, so that the script never writes a colour again. Screenshots come as plain PPM (P3), the
// form ImageMagick's `convert -compress none` writes; "-" reads standard input.
//
//   screen-check check SCREEN.ppm CHECK...  checks a kScreenPx square cut out of a screenshot:
//       "at X Y COLOUR"             the pixel (X, Y) has the colour;
//       "column X COLOUR MIN MAX"   MIN to MAX pixels of column X have it;
//       "row Y COLOUR MIN MAX"      MIN to MAX pixels of row Y have it;
//       "columns X1 X2 COLOUR MIN MAX"  MIN to MAX of the columns X1 to X2 have it in one pixel
//                                   or more, and the leftmost such column is printed;
//     and prints each check with what it found. Exit status 1 when one fails.
//   screen-check find OUTPUT.ppm  prints "X Y", the screen's top-left corner in a picture of a
//     whole display, found by its background colour.
//   screen-check check-plot PLOT.ppm CHECK...  the same checks on the spectrum window's plot, a
//       kPlotWidthPx × kPlotHeightPx cut out of a screenshot, and on either picture
//       "topmost X1 X2 COLOUR MIN MAX"  the topmost pixel of the colour in the columns X1 to X2
//                                   lies on a row from MIN to MAX; its row and column are printed.
//   screen-check plot-size  prints "WIDTH HEIGHT", the plot's size in pixels, which the core sets.
//   screen-check find-plot PICTURE.ppm  prints "X Y", the plot's top-left corner in a picture of
//     the spectrum window, found by its background colour.
// COLOUR is one of the names of kColours below. Exit status 2 on a bad argument or picture.
#include "core/display/canvas.h"
#include "core/display/fourier_plot.h"
#include "core/display/screen.h"
#include "core/scope_state.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace {

using torvane::Canvas;
using torvane::Rgb;

// The live trace as the screen shows it over the background: the sweeps draw it with the
// not-XOR pen, whose mixing the core's canvas does.
Rgb traceOverBackground()
{
    Canvas pixel(1, 1, torvane::kBackground);
    pixel.pen =
        torvane::Pen{torvane::kTraceColour, torvane::PenStyle::Solid, torvane::PenMode::NotXor};
    pixel.MoveTo(0, 0);
    pixel.LineTo(1, 0);
    return pixel.pixel(0, 0);
}

struct NamedColour {
    std::string_view name;
    Rgb colour;
};

const std::array<NamedColour, 8> kColours{{
    {"background", torvane::kBackground},
    {"graticule", torvane::kGraticule},
    {"black", torvane::kBlack},
    {"red", torvane::kRed},
    {"yellow", torvane::kYellow},
    {"memory", torvane::kMemoryColour},
    // The trigger's mark at the top of the screen, drawn opaque in the core's lime.
    {"lime", torvane::kLime},
    {"trace-over-background", traceOverBackground()},
}};

// A bad argument or an unreadable picture, as opposed to a check that fails.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

Rgb colourNamed(std::string_view name)
{
    const auto* found =
        std::find_if(kColours.begin(), kColours.end(),
                     [name](const NamedColour& entry) { return entry.name == name; });
    if (found == kColours.end()) {
        throw UsageError("unknown colour " + std::string(name));
    }
    return found->colour;
}

std::string hex(Rgb colour)
{
    std::array<char, 7> text{};
    std::snprintf(text.data(), text.size(), "%06X", colour & 0xFFFFFFU);
    return text.data();
}

// The picture of a plain PPM file, in a canvas for its pixel lookup.
Canvas readPlainPpm(const std::string& path)
{
    std::ifstream file;
    if (path != "-") {
        file.open(path);
        if (!file) {
            throw UsageError("cannot open " + path);
        }
    }
    std::istream& in = path == "-" ? std::cin : file;
    std::string magic;
    int width = 0;
    int height = 0;
    int maximum = 0;
    in >> magic >> width >> height >> maximum;
    if (!in || magic != "P3" || width <= 0 || height <= 0 || maximum != 255) {
        throw UsageError(path + " is not a plain PPM of 8-bit colours");
    }
    Canvas picture(width, height);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            int red = 0;
            int green = 0;
            int blue = 0;
            in >> red >> green >> blue;
            if (!in || std::max({red, green, blue}) > maximum || std::min({red, green, blue}) < 0) {
                throw UsageError(path + " ends or goes wrong before its last pixel");
            }
            picture.setPixel(x, y,
                             torvane::rgb(static_cast<std::uint8_t>(red),
                                          static_cast<std::uint8_t>(green),
                                          static_cast<std::uint8_t>(blue)));
        }
    }
    return picture;
}

// The whole number the text writes, which must lie in 0..most.
int number(const std::string& text, int most)
{
    std::size_t used = 0;
    int value = -1;
    try {
        value = std::stoi(text, &used);
    } catch (const std::logic_error&) {
        used = 0;
    }
    if (used != text.size() || value < 0 || value > most) {
        throw UsageError("not a number from 0 to " + std::to_string(most) + ": " + text);
    }
    return value;
}

// Runs one check on the screen and prints it with what it found; true when it holds.
bool check(const Canvas& screen, const std::string& line)
{
    std::istringstream words(line);
    std::vector<std::string> word;
    for (std::string one; words >> one;) {
        word.push_back(one);
    }
    bool holds = false;
    std::string found;
    if (word.size() == 4 && word[0] == "at") {
        const Rgb got =
            screen.pixel(number(word[1], screen.width() - 1), number(word[2], screen.height() - 1));
        const Rgb wanted = colourNamed(word[3]);
        holds = got == wanted;
        found = holds ? hex(got) : hex(got) + ", not " + hex(wanted);
    } else if (word.size() == 5 && (word[0] == "column" || word[0] == "row")) {
        const bool column = word[0] == "column";
        const int across = number(word[1], (column ? screen.width() : screen.height()) - 1);
        const Rgb wanted = colourNamed(word[2]);
        const int length = column ? screen.height() : screen.width();
        const int least = number(word[3], length);
        const int most = number(word[4], length);
        int count = 0;
        for (int along = 0; along < length; ++along) {
            count += (column ? screen.pixel(across, along) : screen.pixel(along, across)) == wanted;
        }
        holds = count >= least && count <= most;
        found = std::to_string(count) + " pixels";
    } else if (word.size() == 6 && word[0] == "columns") {
        const int first = number(word[1], screen.width() - 1);
        const int last = number(word[2], screen.width() - 1);
        const Rgb wanted = colourNamed(word[3]);
        const int least = number(word[4], screen.width());
        const int most = number(word[5], screen.width());
        if (last < first) {
            throw UsageError("columns from right to left: " + line);
        }
        int count = 0;
        int leftmost = -1;
        for (int x = first; x <= last; ++x) {
            bool has = false;
            for (int y = 0; y < screen.height() && !has; ++y) {
                has = screen.pixel(x, y) == wanted;
            }
            count += has ? 1 : 0;
            leftmost = has && leftmost < 0 ? x : leftmost;
        }
        holds = count >= least && count <= most;
        found = std::to_string(count) + " columns" +
                (leftmost < 0 ? std::string() : ", the leftmost " + std::to_string(leftmost));
    } else if (word.size() == 6 && word[0] == "topmost") {
        const int first = number(word[1], screen.width() - 1);
        const int last = number(word[2], screen.width() - 1);
        const Rgb wanted = colourNamed(word[3]);
        const int least = number(word[4], screen.height() - 1);
        const int most = number(word[5], screen.height() - 1);
        if (last < first) {
            throw UsageError("columns from right to left: " + line);
        }
        // Row by row from the top, so that the first pixel met is the topmost, the leftmost of
        // its row where several columns reach it.
        std::optional<torvane::Point> top;
        for (int y = 0; y < screen.height() && !top; ++y) {
            for (int x = first; x <= last && !top; ++x) {
                if (screen.pixel(x, y) == wanted) {
                    top = torvane::Point{x, y};
                }
            }
        }
        holds = top && top->y >= least && top->y <= most;
        found = top ? "row " + std::to_string(top->y) + " in column " + std::to_string(top->x)
                    : std::string("no pixel of that colour");
    } else {
        throw UsageError("not a check: " + line);
    }
    std::cout << (holds ? "ok   " : "FAIL ") << line << ": " << found << '\n';
    return holds;
}

// Runs the checks on a picture that must be width × height pixels, the size of what it shows: the
// screen's or the plot's.
int checkPicture(const std::string& path, int width, int height, const std::string& what,
                 const std::vector<std::string>& checks)
{
    const Canvas screen = readPlainPpm(path);
    if (screen.width() != width || screen.height() != height) {
        throw UsageError(path + " is " + std::to_string(screen.width()) + " x " +
                         std::to_string(screen.height()) + " pixels, not the " + what + "'s " +
                         std::to_string(width) + " x " + std::to_string(height));
    }
    int failed = 0;
    for (const std::string& line : checks) {
        failed += check(screen, line) ? 0 : 1;
    }
    return failed == 0 ? 0 : 1;
}

// The smallest rectangle that holds every pixel of the background's colour in a picture, as its
// left, top, right and bottom pixels; right and bottom are -1 where there is none.
struct Bounds {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
};

Bounds backgroundBounds(const Canvas& picture)
{
    Bounds bounds{picture.width(), picture.height(), -1, -1};
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (picture.pixel(x, y) == torvane::kBackground) {
                bounds.left = std::min(bounds.left, x);
                bounds.right = std::max(bounds.right, x);
                bounds.top = std::min(bounds.top, y);
                bounds.bottom = std::max(bounds.bottom, y);
            }
        }
    }
    return bounds;
}

void sayNotFound(const Bounds& bounds, const char* what, int width, int height)
{
    std::cerr << "screen-check: the background spans (" << bounds.left << ", " << bounds.top
              << ") to (" << bounds.right << ", " << bounds.bottom << "), not " << what << " of "
              << width << " x " << height << " pixels\n";
}

// The screen's top-left corner in a picture of the whole display, or nothing. Every pixel of the
// screen is background but its top row, where the memorised trace lies while it is all zeros: the
// background pixels must span the screen's width and all its rows but the top one. The rolling
// display draws no memorised trace, and its background spans the top row too.
std::optional<torvane::Point> findScreen(const Canvas& output)
{
    const Bounds bounds = backgroundBounds(output);
    const int rows = bounds.bottom - bounds.top + 1;
    if (bounds.right - bounds.left + 1 != torvane::kScreenPx ||
        (rows != torvane::kScreenPx - 1 && rows != torvane::kScreenPx)) {
        sayNotFound(bounds, "a screen", torvane::kScreenPx, torvane::kScreenPx);
        return std::nullopt;
    }
    return torvane::Point{bounds.left, bounds.bottom + 1 - torvane::kScreenPx};
}

// The plot's top-left corner in a picture of the spectrum window, or nothing. Its top row is the
// grid's dotted line of the highest level, which no simulated signal reaches, and shows the
// background between its dots; its bottom row may have none: the spectrum's bins below the axis
// are held on it, and where the noise lies below the axis everywhere the trace covers the whole
// row. The background must span the plot's width and its rows, or all of them but the bottom one.
std::optional<torvane::Point> findPlot(const Canvas& picture)
{
    const Bounds bounds = backgroundBounds(picture);
    const int rows = bounds.bottom - bounds.top + 1;
    if (bounds.right - bounds.left + 1 != torvane::kPlotWidthPx ||
        (rows != torvane::kPlotHeightPx - 1 && rows != torvane::kPlotHeightPx)) {
        sayNotFound(bounds, "a plot", torvane::kPlotWidthPx, torvane::kPlotHeightPx);
        return std::nullopt;
    }
    return torvane::Point{bounds.left, bounds.top};
}

// Prints "X Y" for a corner found; status 1 where none was, whose finder said why.
int printCorner(const std::optional<torvane::Point>& corner)
{
    if (!corner) {
        return 1;
    }
    std::cout << corner->x << ' ' << corner->y << '\n';
    return 0;
}

int run(const std::vector<std::string>& arguments)
{
    if (arguments.size() >= 3 && arguments[0] == "check") {
        return checkPicture(arguments[1], torvane::kScreenPx, torvane::kScreenPx, "screen",
                            {arguments.begin() + 2, arguments.end()});
    }
    if (arguments.size() >= 3 && arguments[0] == "check-plot") {
        return checkPicture(arguments[1], torvane::kPlotWidthPx, torvane::kPlotHeightPx, "plot",
                            {arguments.begin() + 2, arguments.end()});
    }
    if (arguments.size() == 1 && arguments[0] == "plot-size") {
        std::cout << torvane::kPlotWidthPx << ' ' << torvane::kPlotHeightPx << '\n';
        return 0;
    }
    if (arguments.size() == 2 && arguments[0] == "find-plot") {
        return printCorner(findPlot(readPlainPpm(arguments[1])));
    }
    if (arguments.size() == 2 && arguments[0] == "find") {
        return printCorner(findScreen(readPlainPpm(arguments[1])));
    }
    throw UsageError("usage: screen-check check SCREEN.ppm CHECK... | find OUTPUT.ppm |"
                     " check-plot PLOT.ppm CHECK... | plot-size | find-plot PICTURE.ppm");
}

} // namespace

int main(int argc, char** argv)
{
    try {
        return run({argv + 1, argv + argc});
    } catch (const UsageError& error) {
        std::cerr << "screen-check: " << error.what() << '\n';
        return 2;
    }
}
