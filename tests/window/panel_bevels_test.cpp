// SPDX-License-Identifier: GPL-3.0-or-later
// The frames of the screen's panel, the readouts and the edge panel, read from the pixels of the
// rendered window.
#include "support/french_settings.h"
#include "support/steady_port.h"
#include "widgets/clickable_panel.h"
#include "widgets/readout_panel.h"
#include "widgets/screen_view.h"
#include "window/tform1.h"

#include <functional>

#include <QImage>
#include <QPalette>

#include <gtest/gtest.h>

namespace torvane {
namespace {

// The colours a frame is made of: the system's button highlight, button shadow, dark shadow and
// light, and the panel's own colour.
enum class Colour { Highlight, Shadow, DarkShadow, Light, Panel };

// The expected colours come from the panel's own palette, so the tests follow whatever theme is in
// force. The names don't line up with Qt's roles: Highlight is QPalette::Light, Light is Midlight,
// Shadow is Dark, and DarkShadow is QPalette::Shadow.
QColor colourOf(const QWidget& panel, Colour colour)
{
    switch (colour) {
    case Colour::Highlight:
        return panel.palette().color(QPalette::Light);
    case Colour::Shadow:
        return panel.palette().color(QPalette::Dark);
    case Colour::DarkShadow:
        return panel.palette().color(QPalette::Shadow);
    case Colour::Light:
        return panel.palette().color(QPalette::Midlight);
    case Colour::Panel:
        return panel.palette().color(QPalette::Window);
    }
    // Reached only with a value outside the enumerators; it gives an invalid QColor. With no
    // default case above, a compiler can warn when a new enumerator is left out.
    return {};
}

// Wording for the failure messages; it must gain a case whenever Colour does, or the message names
// an empty string.
const char* nameOf(Colour colour)
{
    switch (colour) {
    case Colour::Highlight:
        return "highlight";
    case Colour::Shadow:
        return "shadow";
    case Colour::DarkShadow:
        return "dark shadow";
    case Colour::Light:
        return "light";
    case Colour::Panel:
        return "panel colour";
    }
    return "";
}

// One expected pixel. The panel's name serves the failure message alone; the widget is found by
// calling the function on the fixture's form, so a row holds no pointer into a form.
struct FramePixel {
    const char* panel;
    std::function<QWidget*(TForm1&)> widget;
    QPoint at; // in the panel's own pixels
    Colour colour;
};

// The members are built in the order of their declaration, not of the initialiser list: the
// settings and the port have to exist before the form, and the form before its picture is taken.
class PanelBevels : public ::testing::Test {
protected:
    // grab() renders the form without its being shown. It runs once for each test, before the
    // body, so a change that a test makes to the form does not appear in the image.
    PanelBevels()
        : form(port, {})
        , window(form.grab().toImage())
    {}

    // Turns a point of the panel into a point of the form, then reads the image there. The form
    // must be an ancestor of the widget for mapTo, and form coordinates equal image pixels only at
    // a device pixel ratio of 1.
    QColor pixel(const QWidget& widget, QPoint at) const
    {
        return window.pixelColor(widget.mapTo(&form, at));
    }

    testing::FrenchSettings settings;
    testing::SteadyPort port;
    TForm1 form;
    QImage window;
};

// Guards the bevel test below: if two parts shared a colour, a frame with those two swapped would
// still pass there.
TEST_F(PanelBevels, TheColoursOfTheFramesAreDistinct)
{
    std::vector<QColor> seen;
    for (Colour colour :
         {Colour::Highlight, Colour::Shadow, Colour::DarkShadow, Colour::Light, Colour::Panel}) {
        const QColor value = colourOf(*form.Panel1, colour);
        // Each colour is compared with those already seen, then added, so five colours give 0 + 1
        // + 2 + 3 + 4 = 10 comparisons and no colour meets itself.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), value), 0)
            << nameOf(colour) << " has the colour of another part of the frame";
        seen.push_back(value);
    }
}

// Ring k of a panel of width w runs from k to w - 1 - k. For Panel1, 390 wide, ring 2 has its
// right line at 387 and ring 5 at 384. A change of size or bevel width therefore moves the right
// and bottom points, while the top and left ones move with the bevel widths alone.
TEST_F(PanelBevels, EachPanelHasTheBevelsOfTheLayout)
{
    const auto panel1 = [](TForm1& f) -> QWidget* { return f.Panel1; };
    const auto panel3 = [](TForm1& f) -> QWidget* { return f.Panel3; };
    const auto panel7 = [](TForm1& f) -> QWidget* { return f.Panel7; };
    const auto panel9 = [](TForm1& f) -> QWidget* { return f.Panel9; };
    const auto panel5 = [](TForm1& f) -> QWidget* { return f.Panel5; };
    using C = Colour;
    // In each ring, the top and left lines have one colour and the right and bottom lines,
    // with the top-right and bottom-left corners, the other.
    const std::vector<FramePixel> pixels{
        // Panel1, 390 × 390: single border (a sunken edge of 2), raised bevel of 2, lowered
        // bevel of 2, then the screen.
        {"Panel1", panel1, {0, 0}, C::Shadow},
        {"Panel1", panel1, {195, 0}, C::Shadow},
        {"Panel1", panel1, {0, 195}, C::Shadow},
        {"Panel1", panel1, {389, 0}, C::Highlight},
        {"Panel1", panel1, {0, 389}, C::Highlight},
        {"Panel1", panel1, {389, 389}, C::Highlight},
        {"Panel1", panel1, {195, 389}, C::Highlight},
        {"Panel1", panel1, {1, 1}, C::DarkShadow},
        {"Panel1", panel1, {195, 1}, C::DarkShadow},
        {"Panel1", panel1, {388, 1}, C::Light},
        {"Panel1", panel1, {1, 388}, C::Light},
        {"Panel1", panel1, {388, 195}, C::Light},
        {"Panel1", panel1, {2, 2}, C::Highlight},
        {"Panel1", panel1, {3, 195}, C::Highlight},
        {"Panel1", panel1, {387, 2}, C::Shadow},
        {"Panel1", panel1, {2, 387}, C::Shadow},
        {"Panel1", panel1, {386, 386}, C::Shadow},
        {"Panel1", panel1, {195, 386}, C::Shadow},
        {"Panel1", panel1, {4, 4}, C::Shadow},
        {"Panel1", panel1, {195, 5}, C::Shadow},
        {"Panel1", panel1, {385, 4}, C::Highlight},
        {"Panel1", panel1, {5, 384}, C::Highlight},
        {"Panel1", panel1, {384, 384}, C::Highlight},
        // Panel3, 49 × 25: the readouts' lowered bevel of 2, then a border of 2.
        {"Panel3", panel3, {0, 0}, C::Shadow},
        {"Panel3", panel3, {1, 12}, C::Shadow},
        {"Panel3", panel3, {48, 0}, C::Highlight},
        {"Panel3", panel3, {47, 23}, C::Highlight},
        {"Panel3", panel3, {2, 2}, C::Panel},
        {"Panel3", panel3, {3, 12}, C::Panel},
        {"Panel3", panel3, {45, 21}, C::Panel},
        // Panel7, 65 × 25: the same bevel of 2, then a border of 1.
        {"Panel7", panel7, {0, 0}, C::Shadow},
        {"Panel7", panel7, {32, 0}, C::Shadow},
        {"Panel7", panel7, {0, 12}, C::Shadow},
        {"Panel7", panel7, {64, 0}, C::Highlight},
        {"Panel7", panel7, {0, 24}, C::Highlight},
        {"Panel7", panel7, {64, 24}, C::Highlight},
        {"Panel7", panel7, {1, 1}, C::Shadow},
        {"Panel7", panel7, {32, 1}, C::Shadow},
        {"Panel7", panel7, {1, 12}, C::Shadow},
        {"Panel7", panel7, {63, 1}, C::Highlight},
        {"Panel7", panel7, {1, 23}, C::Highlight},
        {"Panel7", panel7, {63, 23}, C::Highlight},
        {"Panel7", panel7, {2, 2}, C::Panel},
        {"Panel7", panel7, {62, 22}, C::Panel},
        {"Panel7", panel7, {3, 3}, C::Panel},
        // Panel5, 237 × 389, which holds the front panel: a panel's raised bevel of 1.
        {"Panel5", panel5, {0, 0}, C::Highlight},
        {"Panel5", panel5, {118, 0}, C::Highlight},
        {"Panel5", panel5, {0, 194}, C::Highlight},
        {"Panel5", panel5, {236, 194}, C::Shadow},
        {"Panel5", panel5, {118, 388}, C::Shadow},
        {"Panel5", panel5, {236, 388}, C::Shadow},
        {"Panel5", panel5, {1, 1}, C::Panel},
        {"Panel5", panel5, {235, 387}, C::Panel},
        // Panel9, 17 × 25: raised bevel of 1, lowered bevel of 1, then the panel's green.
        {"Panel9", panel9, {0, 0}, C::Highlight},
        {"Panel9", panel9, {8, 0}, C::Highlight},
        {"Panel9", panel9, {0, 12}, C::Highlight},
        {"Panel9", panel9, {16, 0}, C::Shadow},
        {"Panel9", panel9, {0, 24}, C::Shadow},
        {"Panel9", panel9, {16, 24}, C::Shadow},
        {"Panel9", panel9, {1, 1}, C::Shadow},
        {"Panel9", panel9, {8, 1}, C::Shadow},
        {"Panel9", panel9, {15, 1}, C::Highlight},
        {"Panel9", panel9, {1, 23}, C::Highlight},
        {"Panel9", panel9, {15, 23}, C::Highlight},
        {"Panel9", panel9, {2, 2}, C::Panel},
        {"Panel9", panel9, {14, 22}, C::Panel},
    };
    for (const FramePixel& expected : pixels) {
        const QWidget& panel = *expected.widget(form);
        // Taken from the panel under test rather than from the form, since Colour::Panel stands
        // for a different background in Panel9 than in the others.
        const QColor wanted = colourOf(panel, expected.colour);
        const QColor got = pixel(panel, expected.at);
        // name() gives "#rrggbb", which leaves out alpha and the way the QColor is stored, and
        // reads well in a failure. A mismatch does not stop the loop, so one run lists every wrong
        // pixel.
        EXPECT_EQ(got.name(), wanted.name())
            << expected.panel << " at (" << expected.at.x() << ", " << expected.at.y()
            << ") should be the " << nameOf(expected.colour);
    }
}

// Compares the window's pixels with the canvas's own at the four corners, so it needs no knowledge
// of what the screen shows.
TEST_F(PanelBevels, TheScreenFillsPanel1WithEqualMarginsOnEverySide)
{
    const Canvas& screen = form.Image1->canvas();
    struct Corner {
        QPoint inPanel;
        QPoint onScreen;
    };
    // The frame takes 2 + 2 + 2 = 6 pixels on each side, so the screen starts at 6 and ends at 389
    // - 6 = 383 in the panel. That is 383 - 6 = 377 on the canvas, whose sides are thus 378 pixels
    // long.
    for (const Corner& corner : {Corner{{6, 6}, {0, 0}}, Corner{{383, 6}, {377, 0}},
                                 Corner{{6, 383}, {0, 377}}, Corner{{383, 383}, {377, 377}}}) {
        const QColor shown = pixel(*form.Panel1, corner.inPanel);
        // Both sides go through QColor::rgb(), which yields an opaque value, so alpha cannot make
        // equal colours differ.
        EXPECT_EQ(shown.rgb(),
                  QColor::fromRgb(screen.pixel(corner.onScreen.x(), corner.onScreen.y())).rgb())
            << "Panel1 at (" << corner.inPanel.x() << ", " << corner.inPanel.y()
            << ") should show the screen's pixel (" << corner.onScreen.x() << ", "
            << corner.onScreen.y() << ")";
    }
}

} // namespace
} // namespace torvane
