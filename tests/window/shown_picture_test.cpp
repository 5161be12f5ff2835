// SPDX-License-Identifier: GPL-3.0-or-later
// What the window shows after each handler that draws, read back from the window system as a
// screenshot is, and not from the pictures the screen and the strip keep: a handler that draws
// into its picture must also get the window to show it. The display loop is not running here, as
// after a refused port has ended it, when only the handlers' own repaints change the window.
#include "core/display/screen.h"
#include "core/display/voltage_cursors.h"
#include "support/bounded_run.h"
#include "support/canvas_pixels.h"
#include "support/flat_frame.h"
#include "support/frame_port.h"
#include "support/french_settings.h"
#include "support/window_system.h"
#include "widgets/canvas_image.h"
#include "widgets/level_strip_view.h"
#include "widgets/readout_panel.h"
#include "widgets/screen_view.h"
#include "widgets/speed_button.h"
#include "window/measures_window.h"
#include "window/tform1.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include <QImage>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace torvane {
namespace {

constexpr std::chrono::seconds kShowLimit{5};

// A steady input of 64 (2.56 V): at the start settings its trace runs along row 91.
constexpr std::int32_t kSteadyInput = 64;

QImage pictureOf(const Canvas& canvas)
{
    return canvasImage(canvas).convertToFormat(QImage::Format_RGB32);
}

// A click on the measurement window's box of the voltage cursors, on its square.
void clickTheVoltageCursorsBox(TForm1& form)
{
    QWidget* box = form.fenetreMesures()->CurseursTension;
    testing::clickThroughTheWindow(box, Qt::LeftButton, {6, box->height() / 2});
}

void openTheMeasurementWindow(TForm1& form)
{
    form.ouvreFenetreMesures();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.fenetreMesures()));
}

// The voltage cursors shown, as the measurement window's box shows them.
void showTheVoltageCursors(TForm1& form)
{
    openTheMeasurementWindow(form);
    clickTheVoltageCursorsBox(form);
    ASSERT_TRUE(form.curseursTension.shown);
}

class ShownPicture : public ::testing::Test {
protected:
    testing::FrenchSettings settings;
    testing::FramePort port{testing::flatFrame(kSteadyInput)};
};

enum class Drawn { Screen, Strip };

struct DrawingHandler {
    const char* name;
    std::function<void(TForm1&)> arrange; // before the sweep that puts a trace on the screen
    std::function<void(TForm1&)> handle;
    Drawn drawn;
};

// Each handler that draws on the screen or the strip, run through the window on a picture the
// window already shows: the window shows its new picture, pixel for pixel.
TEST_F(ShownPicture, EveryHandlerThatDrawsGetsItsPictureShown)
{
    const auto nothing = [](TForm1&) {};
    const std::vector<DrawingHandler> handlers{
        {"a left click on the screen, which moves T1", nothing,
         [](TForm1& f) {
             testing::clickThroughTheWindow(f.Image1, Qt::LeftButton, {200, 50});
         },
         Drawn::Screen},
        {"a right click on the screen, which moves T2", nothing,
         [](TForm1& f) {
             testing::clickThroughTheWindow(f.Image1, Qt::RightButton, {300, 50});
         },
         Drawn::Screen},
        {"a middle click on the screen, which redraws it in place", nothing,
         [](TForm1& f) {
             testing::clickThroughTheWindow(f.Image1, Qt::MiddleButton, {10, 10});
         },
         Drawn::Screen},
        {"\"+\" of mS / Div", nothing, [](TForm1& f) { testing::clickThroughTheWindow(f.Button1); },
         Drawn::Screen},
        {"\"-\" of mS / Div", nothing, [](TForm1& f) { testing::clickThroughTheWindow(f.Button2); },
         Drawn::Screen},
        {"\"Mém\" with a trace kept along row 150",
         [](TForm1& f) { f.etat.traceMemoire.fill(150); },
         [](TForm1& f) { testing::clickThroughTheWindow(f.Memorise); }, Drawn::Screen},
        {"the voltage cursors' box checked", openTheMeasurementWindow, clickTheVoltageCursorsBox,
         Drawn::Screen},
        {"\"+\" of Volts / Div with the voltage cursors shown", showTheVoltageCursors,
         [](TForm1& f) { testing::clickThroughTheWindow(f.Button3); }, Drawn::Screen},
        {"the Position slider moved with the voltage cursors shown", showTheVoltageCursors,
         [](TForm1& f) { QTest::keyClick(f.TrackBar4, Qt::Key_PageUp); }, Drawn::Screen},
        {"\"Position 0\" with the voltage cursors shown",
         [](TForm1& f) {
             showTheVoltageCursors(f);
             f.TrackBar4->setValue(300);
         },
         [](TForm1& f) { testing::clickThroughTheWindow(f.SpeedButton4); }, Drawn::Screen},
        {"Shift+click on the screen with the voltage cursors shown", showTheVoltageCursors,
         [](TForm1& f) {
             testing::clickThroughTheWindow(f.Image1, Qt::LeftButton, {50, 250}, Qt::ShiftModifier);
         },
         Drawn::Screen},
        {"the trigger slider moved with Page Up", nothing,
         [](TForm1& f) { QTest::keyClick(f.TrackBar5, Qt::Key_PageUp); }, Drawn::Strip},
        {"a drag on the level strip", nothing,
         [](TForm1& f) {
             testing::mouseThroughTheWindow(f.PaintBox1, QEvent::MouseButtonPress, Qt::LeftButton,
                                            Qt::LeftButton, {4, 150});
             testing::mouseThroughTheWindow(f.PaintBox1, QEvent::MouseMove, Qt::NoButton,
                                            Qt::LeftButton, {4, 97});
         },
         Drawn::Strip},
    };
    for (const DrawingHandler& handler : handlers) {
        SCOPED_TRACE(handler.name);
        TForm1 form(port, {});
        ASSERT_TRUE(testing::showWithTheLoopEnded(form));
        handler.arrange(form);
        if (HasFatalFailure()) {
            return;
        }
        // A trace of its own on the screen, which any redraw wipes, and shown.
        form.tourDeBalayage();
        ASSERT_TRUE(testing::waitUntil(
            [&] { return testing::shownPicture(form.Image1) == pictureOf(form.Image1->canvas()); },
            kShowLimit, "the window to show the sweep's trace"));
        const bool screen = handler.drawn == Drawn::Screen;
        const QWidget* view = screen ? static_cast<const QWidget*>(form.Image1)
                                     : static_cast<const QWidget*>(form.PaintBox1);
        const Canvas& canvas = screen ? form.Image1->canvas() : form.PaintBox1->canvas();
        // The screen's panel stands over the strip's last column.
        const QRect seen =
            screen ? view->rect()
                   : QRect(0, 0, form.Panel1->x() - form.PaintBox1->x(), form.PaintBox1->height());
        const auto shown = [&] { return testing::shownPicture(view).copy(seen); };
        const QImage before = shown();
        handler.handle(form);
        const QImage drawn = pictureOf(canvas).copy(seen);
        if (drawn == before) {
            ADD_FAILURE() << "the handler drew nothing new";
            continue;
        }
        EXPECT_TRUE(testing::waitUntil([&] { return shown() == drawn; }, kShowLimit,
                                       "the window to show the handler's picture"));
    }
}

// A line of the voltage cursor V1, dashed, or V2, dotted, across the whole row y: most of its
// pixels, and none on the rows beside it.
::testing::AssertionResult cursorLineOnRow(const QImage& screen, int y, Rgb colour)
{
    const int minimum = colour == kCursorV1Colour ? 200 : 100;
    const int on = testing::pixelsOnRow(screen, y, colour);
    const int above = testing::pixelsOnRow(screen, y - 1, colour);
    const int below = testing::pixelsOnRow(screen, y + 1, colour);
    if (on >= minimum && above == 0 && below == 0) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << on << " pixels of the line on row " << y << ", "
                                         << above << " above it and " << below << " below";
}

struct MiddlePress {
    const char* name;
    std::function<void(TForm1&)> toTheMiddle;
    std::function<void(TForm1&)> press;
    std::function<const ReadoutPanel*(const TForm1&)> readout;
    QString readoutText;
    std::function<void(const QImage& screen)> screenShows;
};

// A button pressed away from the ends of its range, and the Position slider moved there: the
// readout shows the new value and the screen what the press redraws, with the voltage cursors
// shown. Their rows at 189 - ((level × 196) div 128) div calibre: V1 at level 25, 38 rows above
// the zero line at 1 V a division, V2 at level 100, 153 rows above. The time base lays the kept
// trace out again: row 100 for its first 100 points, row 200 for the rest.
TEST_F(ShownPicture, APressInTheMiddleOfARangeShowsItsReadoutAndRedraw)
{
    const auto click = [](auto member) {
        return [member](TForm1& f) { testing::clickThroughTheWindow(f.*member); };
    };
    const auto times = [](int count, auto member) {
        return [count, member](TForm1& f) {
            for (int i = 0; i < count; ++i) {
                (f.*member)->click();
            }
        };
    };
    const auto lines = [](int v1Row, int v2Row, int oldV1Row, int oldV2Row) {
        return [=](const QImage& screen) {
            EXPECT_TRUE(cursorLineOnRow(screen, v1Row, kCursorV1Colour)) << "V1";
            EXPECT_TRUE(cursorLineOnRow(screen, v2Row, kCursorV2Colour)) << "V2";
            EXPECT_EQ(testing::pixelsOnRow(screen, oldV1Row, kCursorV1Colour), 0)
                << "V1 left behind";
            EXPECT_EQ(testing::pixelsOnRow(screen, oldV2Row, kCursorV2Colour), 0)
                << "V2 left behind";
        };
    };
    // The kept trace steps from row 100 to row 200 at the column of point 100.
    const auto keptStepAt = [](int column) {
        return [column](const QImage& screen) {
            for (const int x : {column / 2, column - 10}) {
                EXPECT_EQ(screen.pixel(x, 100), kMemoryColour) << "column " << x;
                EXPECT_NE(screen.pixel(x, 200), kMemoryColour) << "column " << x;
            }
            for (const int x : {column + 10, column + 40}) {
                EXPECT_EQ(screen.pixel(x, 200), kMemoryColour) << "column " << x;
                EXPECT_NE(screen.pixel(x, 100), kMemoryColour) << "column " << x;
            }
        };
    };
    const auto keepAStep = [](TForm1& f) {
        for (std::size_t i = 0; i < f.etat.traceMemoire.size(); ++i) {
            f.etat.traceMemoire[i] = i < 100 ? 100 : 200;
        }
    };
    const auto panel4 = [](const TForm1& f) -> const ReadoutPanel* { return f.Panel4; };
    const auto panel3 = [](const TForm1& f) -> const ReadoutPanel* { return f.Panel3; };
    const auto panel6 = [](const TForm1& f) -> const ReadoutPanel* { return f.Panel6; };
    const std::vector<MiddlePress> presses{
        {"Volts / Div \"+\" at 4", times(3, &TForm1::Button3), click(&TForm1::Button3), panel4, "5",
         lines(189 - 38 / 5, 189 - 153 / 5, 189 - 38 / 4, 189 - 153 / 4)},
        {"Volts / Div \"-\" at 5", times(4, &TForm1::Button3), click(&TForm1::Button4), panel4, "4",
         lines(189 - 38 / 4, 189 - 153 / 4, 189 - 38 / 5, 189 - 153 / 5)},
        {"mS / Div \"+\" at 2 ms", keepAStep, click(&TForm1::Button1), panel3, "1",
         keptStepAt(200)},
        {"mS / Div \"-\" at 2 ms", keepAStep, click(&TForm1::Button2), panel3, "4", keptStepAt(50)},
        {"mS / Div \"-\" at 1 ms",
         [&](TForm1& f) {
             keepAStep(f);
             f.Button1->click();
         },
         click(&TForm1::Button2), panel3, "2", keptStepAt(100)},
        {"mS / Div \"+\" at 4 ms",
         [&](TForm1& f) {
             keepAStep(f);
             f.Button2->click();
         },
         click(&TForm1::Button1), panel3, "2", keptStepAt(100)},
        // Slider position 300 puts the zero line at (300 + 189) div 2 = 244.
        {"\"Position 0\" with the zero line at 244", [](TForm1& f) { f.TrackBar4->setValue(300); },
         click(&TForm1::SpeedButton4), panel6, "0",
         lines(189 - 38, 189 - 153, 244 - 38, 244 - 153)},
        // One step up from 251, (251 + 189) div 2 = 220: (250 + 189) div 2 = 219.
        {"the Position slider one step up from 251", [](TForm1& f) { f.TrackBar4->setValue(251); },
         [](TForm1& f) { QTest::keyClick(f.TrackBar4, Qt::Key_Up); }, panel6, "-30",
         lines(219 - 38, 219 - 153, 220 - 38, 220 - 153)},
    };
    for (const MiddlePress& middle : presses) {
        SCOPED_TRACE(middle.name);
        TForm1 form(port, {});
        ASSERT_TRUE(testing::showWithTheLoopEnded(form));
        showTheVoltageCursors(form);
        if (HasFatalFailure()) {
            return;
        }
        middle.toTheMiddle(form);
        middle.press(form);
        const ReadoutPanel* readout = middle.readout(form);
        EXPECT_EQ(readout->text(), middle.readoutText);
        EXPECT_TRUE(testing::waitUntil(
            [&] { return testing::shownPicture(readout) == testing::paintedPicture(readout); },
            kShowLimit, "the window to show the readout's new value"));
        EXPECT_TRUE(testing::waitUntil(
            [&] { return testing::shownPicture(form.Image1) == pictureOf(form.Image1->canvas()); },
            kShowLimit, "the window to show the screen's picture"));
        middle.screenShows(testing::shownPicture(form.Image1));
    }
}

} // namespace
} // namespace torvane
