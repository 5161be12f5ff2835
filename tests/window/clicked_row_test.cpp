// SPDX-License-Identifier: GPL-3.0-or-later
// Presses and drags at the rows and columns where one pixel off gives another result: a level of
// the strip, a voltage cursor's level, a time cursor's column and readout. Each row or column of
// the tables gives a value that its neighbours above and below, or left and right, do not, so a
// pointer taken one pixel off, or a value worked out for the row beside it, shows. The values are
// worked out by hand from the strip's, the trace's and the readout's rules.
#include "core/display/canvas.h"
#include "core/display/voltage_cursors.h"
#include "support/bounded_run.h"
#include "support/canvas_pixels.h"
#include "support/french_settings.h"
#include "support/steady_port.h"
#include "support/window_system.h"
#include "widgets/level_strip_view.h"
#include "widgets/readout_panel.h"
#include "widgets/screen_view.h"
#include "widgets/status_bar.h"
#include "window/measures_window.h"
#include "window/tform1.h"

#include <string>
#include <vector>

#include <QImage>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace torvane {
namespace {

constexpr std::chrono::seconds kShowLimit{5};

class ClickedRow : public ::testing::Test {
protected:
    ClickedRow() { shown = testing::showWithTheLoopEnded(form); }

    // The picture of the widget once the window shows what the widget would paint now.
    static QImage shownOnceRepainted(const QWidget* widget)
    {
        EXPECT_TRUE(testing::waitUntil(
            [&] { return testing::shownPicture(widget) == testing::paintedPicture(widget); },
            kShowLimit, "the window to show " + widget->objectName().toStdString() + " repainted"));
        return testing::shownPicture(widget);
    }

    testing::FrenchSettings settings;
    testing::SteadyPort port;
    TForm1 form{port, {}};
    ::testing::AssertionResult shown = ::testing::AssertionFailure();
};

// Whether the strip, as the window shows it, has the tip of the level marker, which alone of the
// marker reaches column 7, on row y and not on the rows beside it. Each drawing of the marker
// clears rows 2 to 383 first: a marker drawn before on the two top rows stays there.
::testing::AssertionResult markerTipOnRow(const QImage& strip, int y)
{
    constexpr int kFirstClearedRow = 2;
    constexpr int kLastClearedRow = 383;
    for (const int row : {y - 1, y, y + 1}) {
        if (row != y && (row < kFirstClearedRow || row > kLastClearedRow)) {
            continue;
        }
        const bool lime = strip.pixel(7, row) == kLime;
        if (lime != (row == y)) {
            return ::testing::AssertionFailure()
                   << "row " << row << (lime ? " shows" : " does not show") << " the marker's tip";
        }
    }
    return ::testing::AssertionSuccess();
}

// A left drag on the strip, through the window: each row gives ((194 - row) × 265) div 400, and
// the marker's tip stands on the pointer's row. Rows 0 and 1, 189 to 191, 195 and 196 each give a
// level of their own, while most rows share theirs with a neighbour.
TEST_F(ClickedRow, ADragOnTheStripTakesTheLevelOfTheRowUnderThePointer)
{
    ASSERT_TRUE(shown);
    struct Row {
        int y;
        int level;
        int slider;
    };
    const std::vector<Row> rows{{1, 127, 127}, {0, 128, 128}, {189, 3, 3}, {190, 2, 2},
                                {191, 1, 1},   {195, 0, 0},   {196, -1, 0}};
    testing::mouseThroughTheWindow(form.PaintBox1, QEvent::MouseButtonPress, Qt::LeftButton,
                                   Qt::LeftButton, {4, 100});
    for (const Row& row : rows) {
        SCOPED_TRACE("row " + std::to_string(row.y));
        testing::mouseThroughTheWindow(form.PaintBox1, QEvent::MouseMove, Qt::NoButton,
                                       Qt::LeftButton, QPoint(4, row.y));
        EXPECT_EQ(form.etat.niveauSynchro, row.level);
        EXPECT_EQ(form.TrackBar5->value(), row.slider);
        EXPECT_TRUE(markerTipOnRow(shownOnceRepainted(form.PaintBox1), row.y));
    }
    testing::mouseThroughTheWindow(form.PaintBox1, QEvent::MouseButtonRelease, Qt::LeftButton,
                                   Qt::NoButton, {4, 196});
}

// The trigger slider moved a step at a time: every level has a row of its own on the strip,
// ((128 - level) × 194) div 128, and the search at once shows the level in volts.
TEST_F(ClickedRow, EachLevelOfTheTriggerSliderHasItsOwnRowOnTheStrip)
{
    ASSERT_TRUE(shown);
    struct Step {
        Qt::Key key;
        int level;
        int row;
        QString volts;
    };
    const std::vector<Step> steps{
        {Qt::Key_Right, 1, 192, "0,04"},    {Qt::Key_Right, 2, 190, "0,08"},
        {Qt::Key_Right, 3, 189, "0,12"},    {Qt::Key_End, 128, 0, "5,12"},
        {Qt::Key_Left, 127, 1, "5,08"},     {Qt::Key_Left, 126, 3, "5,04"},
        {Qt::Key_PageDown, 116, 18, "4,64"}};
    for (const Step& step : steps) {
        SCOPED_TRACE("level " + std::to_string(step.level));
        QTest::keyClick(form.TrackBar5, step.key);
        EXPECT_EQ(form.etat.niveauSynchro, step.level);
        EXPECT_EQ(form.Panel8->text(), step.volts);
        EXPECT_TRUE(markerTipOnRow(shownOnceRepainted(form.PaintBox1), step.row));
    }
}

// Shift+click with the voltage cursors shown: the left button sets V1, the right one V2, to the
// level whose row, 189 - ((level × 196) div 128) div calibre, lies nearest the clicked row, the
// lower level of two as near; the cursor's line is drawn on that level's row and the measurement
// window shows its voltage.
TEST_F(ClickedRow, AShiftClickSetsAVoltageCursorToTheLevelOfTheRowClicked)
{
    ASSERT_TRUE(shown);
    form.ouvreFenetreMesures();
    MeasuresWindow* window = form.fenetreMesures();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window));
    testing::clickThroughTheWindow(window->CurseursTension, Qt::LeftButton,
                                   {6, window->CurseursTension->height() / 2});
    ASSERT_TRUE(form.curseursTension.shown);
    struct Click {
        const char* what;
        int calibre;
        Qt::MouseButton button;
        int row;
        int level;
        int lineRow;
    };
    const std::vector<Click> clicks{
        {"row 148, level 27's own: 147 gives 28, 149 gives 26", 1, Qt::LeftButton, 148, 27, 148},
        {"row 96, level 61's own: 95 gives 62, 97 gives 60", 1, Qt::LeftButton, 96, 61, 96},
        {"row 97, between 61 on row 96 and 60 on row 98", 1, Qt::LeftButton, 97, 60, 98},
        {"row 4, level 121's own: 3 gives 122, 5 gives 120", 1, Qt::RightButton, 4, 121, 4},
        {"row 1, level 123's own: 0 gives 124, 2 gives 122", 1, Qt::RightButton, 1, 123, 1},
        // At 10 V a division a row spans six or seven levels: the lowest of them has it.
        {"row 175 at 10 V a division: 174 gives 98, 176 gives 85", 10, Qt::LeftButton, 175, 92,
         175},
    };
    for (const Click& click : clicks) {
        SCOPED_TRACE(click.what);
        while (form.etat.calibre < click.calibre) {
            form.Button3->click();
        }
        testing::clickThroughTheWindow(form.Image1, click.button, {300, click.row},
                                       Qt::ShiftModifier);
        const bool v1 = click.button == Qt::LeftButton;
        EXPECT_EQ(v1 ? form.curseursTension.niveauV1 : form.curseursTension.niveauV2, click.level);
        EXPECT_DOUBLE_EQ((v1 ? window->V1 : window->V2)->value(), click.level * 0.04);
        const QImage screen = shownOnceRepainted(form.Image1);
        const Rgb colour = v1 ? kCursorV1Colour : kCursorV2Colour;
        EXPECT_GE(testing::pixelsOnRow(screen, click.lineRow, colour), 100) << "no line on its row";
        for (const int beside : {click.lineRow - 1, click.lineRow + 1}) {
            if (beside >= 0) {
                EXPECT_EQ(testing::pixelsOnRow(screen, beside, colour), 0)
                    << "a line on row " << beside;
            }
        }
    }
}

// A click on the screen at 0.25 ms a division, where a column is 0.0066 ms: each column of the
// table but the screen's first shows a time that neither neighbour shows (columns 1 and 2 both
// show 0,01, 375 and 376 both 2,47). The cursor's line stands in the clicked column and in
// neither beside it.
TEST_F(ClickedRow, AClickPutsATimeCursorInTheColumnClickedAndTimesIt)
{
    ASSERT_TRUE(shown);
    for (int press = 0; press < 3; ++press) {
        form.Button1->click();
    }
    ASSERT_EQ(form.Panel3->text(), "0,25");
    struct Click {
        Qt::MouseButton button;
        int column;
        QString readout; // of the moved cursor
        QString difference;
    };
    // T1 starts in column 114, T2 in 266, at 1,75 ms.
    const std::vector<Click> clicks{
        {Qt::LeftButton, 3, "T1 = 0,02", "T2 - T1 =  1,73 mS"},
        {Qt::RightButton, 6, "T2 = 0,04", "T2 - T1 =  0,02 mS"},
        {Qt::LeftButton, 0, "T1 = 0", "T2 - T1 =  0,04 mS"},
        {Qt::RightButton, 377, "T2 = 2,48", "T2 - T1 =  2,48 mS"},
        {Qt::LeftButton, 374, "T1 = 2,46", "T2 - T1 =  0,02 mS"},
    };
    for (const Click& click : clicks) {
        SCOPED_TRACE("column " + std::to_string(click.column));
        const bool t1 = click.button == Qt::LeftButton;
        testing::clickThroughTheWindow(form.Image1, click.button, {click.column, 200});
        EXPECT_EQ(t1 ? form.etat.curseurT1 : form.etat.curseurT2, click.column);
        EXPECT_EQ(form.StatusBar1->panelText(t1 ? 0 : 1), click.readout);
        EXPECT_EQ(form.StatusBar1->panelText(2), click.difference);
        const QImage screen = shownOnceRepainted(form.Image1);
        const Rgb colour = t1 ? kRed : kYellow;
        EXPECT_GE(testing::pixelsInColumn(screen, click.column, colour), 150)
            << "no line in its column";
        for (const int beside : {click.column - 1, click.column + 1}) {
            if (beside >= 0 && beside < screen.width()) {
                EXPECT_EQ(testing::pixelsInColumn(screen, beside, colour), 0)
                    << "a line in column " << beside;
            }
        }
    }
}

} // namespace
} // namespace torvane
