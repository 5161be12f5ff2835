// SPDX-License-Identifier: GPL-3.0-or-later
// Presses on the screen and the level strip at a scale factor of 2, where a pointer position falls
// on half pixels, sent through the window as the window system sends them.
#include "core/scope_state.h"
#include "support/french_settings.h"
#include "support/steady_port.h"
#include "support/window_system.h"
#include "widgets/level_strip_view.h"
#include "widgets/screen_view.h"
#include "widgets/speed_button.h"
#include "widgets/status_bar.h"
#include "window/tform1.h"

#include <functional>

#include <QApplication>
#include <QImage>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace torvane {
namespace {

// Set before the application object exists, which the test entry creates after every static
// initialisation: the whole program runs at a scale factor of 2.
const bool kScaledByTwo = qputenv("QT_SCALE_FACTOR", "2");

// Runs the window with its display loop until `during`, run from the loop, clicks "Quitter"; a
// run that has not ended after 20 s is closed and fails.
void runWithTheDisplayLoop(TForm1& form, const std::function<void()>& during)
{
    form.show();
    QTimer::singleShot(150, &form, during);
    QTimer::singleShot(20000, &form, [&form] {
        ADD_FAILURE() << "the window was still running 20 s after it was shown";
        form.close();
    });
    EXPECT_EQ(QApplication::exec(), 0);
}

// How many device pixels of the screen's device column x, in the picture of the window at a
// scale of 2, have the colour.
int devicePixelsInColumn(const TForm1& form, const QImage& window, int x, QRgb colour)
{
    const int top = 2 * form.Image1->mapTo(&form, QPoint(0, 0)).y();
    int count = 0;
    for (int y = top; y < top + 2 * kScreenPx; ++y) {
        count += window.pixel(x, y) == colour ? 1 : 0;
    }
    return count;
}

struct ScreenPress {
    const char* what;
    Qt::MouseButton button;
    QPointF at; // in the screen's own pixels
    int column;
    int readoutPanel; // 0 for T1, 1 for T2
    const char* readout;
};

class ScaledClicks : public ::testing::Test {
protected:
    testing::FrenchSettings settings;
    testing::SteadyPort port;
    TForm1 form{port, {}};
};

TEST_F(ScaledClicks, APressOnTheScreenTakesThePixelUnderThePointer)
{
    ASSERT_TRUE(kScaledByTwo);
    const std::vector<ScreenPress> presses{
        {"the right half of column 150", Qt::LeftButton, {150.5, 40.5}, 150, 0, "T1 = 7,89"},
        {"the left half of column 150", Qt::LeftButton, {150.0, 200.0}, 150, 0, "T1 = 7,89"},
        {"the right half of the last column", Qt::LeftButton, {377.9, 10}, 377, 0, "T1 = 19,84"},
        {"the right half of the last column, right button",
         Qt::RightButton,
         {377.9, 10},
         377,
         1,
         "T2 = 19,84"},
        {"the right half of column 200, right button",
         Qt::RightButton,
         {200.5, 90},
         200,
         1,
         "T2 = 10,53"},
        {"the bottom half of the last row", Qt::LeftButton, {100.5, 377.7}, 100, 0, "T1 = 5,26"},
        {"the first column", Qt::LeftButton, {0.2, 60}, 0, 0, "T1 = 0"},
        {"under half a pixel left of the screen, which Qt gives it",
         Qt::LeftButton,
         {-0.4, 60},
         0,
         0,
         "T1 = 0"},
    };
    runWithTheDisplayLoop(form, [&] {
        ASSERT_EQ(form.devicePixelRatioF(), 2.0) << "QT_SCALE_FACTOR=2 was not applied";
        const QPoint screenInWindow = form.Image1->mapTo(&form, QPoint(0, 0));
        for (const ScreenPress& press : presses) {
            SCOPED_TRACE(press.what);
            testing::clickThroughTheWindowAt(form.Image1, press.button, press.at);
            // A press on the screen, even one taken back from the panel round it, opens no menu.
            if (QWidget* menu = QApplication::activePopupWidget()) {
                ADD_FAILURE() << "a menu opened";
                menu->close();
            }
            const int cursor =
                press.button == Qt::LeftButton ? form.etat.curseurT1 : form.etat.curseurT2;
            EXPECT_EQ(cursor, press.column);
            EXPECT_EQ(form.StatusBar1->panelText(press.readoutPanel), press.readout);
            // The cursor's line stands in that column of the picture, two device pixels wide,
            // and not in the next one.
            const QRgb line = press.button == Qt::LeftButton ? qRgb(255, 0, 0) : qRgb(255, 255, 0);
            const QImage window = form.grab().toImage();
            const int deviceX = 2 * (screenInWindow.x() + press.column);
            EXPECT_GT(devicePixelsInColumn(form, window, deviceX, line), 100);
            EXPECT_GT(devicePixelsInColumn(form, window, deviceX + 1, line), 100);
            EXPECT_EQ(devicePixelsInColumn(form, window, deviceX + 2, line), 0);
        }
        form.Quitter->click();
    });
}

TEST_F(ScaledClicks, ADragOnTheStripTakesTheRowUnderThePointer)
{
    ASSERT_TRUE(kScaledByTwo);
    struct Move {
        double y;
        int level; // ((194 - row) × 265) div 400
    };
    const std::vector<Move> moves{{97.5, 64}, {97.0, 64},  {0.5, 128},
                                  {195.5, 0}, {196.5, -1}, {-0.5, 129}};
    runWithTheDisplayLoop(form, [&] {
        ASSERT_EQ(form.devicePixelRatioF(), 2.0) << "QT_SCALE_FACTOR=2 was not applied";
        QWidget* strip = form.PaintBox1;
        testing::mouseThroughTheWindow(strip, QEvent::MouseButtonPress, Qt::LeftButton,
                                       Qt::LeftButton, QPointF(4.5, 10));
        for (const Move& move : moves) {
            SCOPED_TRACE(move.y);
            testing::mouseThroughTheWindow(strip, QEvent::MouseMove, Qt::NoButton, Qt::LeftButton,
                                           QPointF(4.5, move.y));
            EXPECT_EQ(form.etat.niveauSynchro, move.level);
        }
        testing::mouseThroughTheWindow(strip, QEvent::MouseButtonRelease, Qt::LeftButton,
                                       Qt::NoButton, QPointF(4.5, -0.5));
        EXPECT_FALSE(form.etat.glisseNiveau);
        form.Quitter->click();
    });
}

} // namespace
} // namespace torvane
