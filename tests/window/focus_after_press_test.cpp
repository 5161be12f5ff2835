// SPDX-License-Identifier: GPL-3.0-or-later
// Which control holds the keyboard focus after a press, and its release, with each mouse button
// on each kind of control, sent through the window as the window system sends them. The focus
// decides where the arrow keys go next: after a press on the level strip they move the trigger
// slider, and a press on a panel, a speed button or the screen leaves them where they were.
#include "support/bounded_run.h"
#include "support/french_settings.h"
#include "support/steady_port.h"
#include "support/window_system.h"
#include "widgets/clickable_panel.h"
#include "widgets/level_strip_view.h"
#include "widgets/readout_panel.h"
#include "widgets/screen_view.h"
#include "widgets/speed_button.h"
#include "widgets/spin_edit.h"
#include "widgets/status_bar.h"
#include "window/tform1.h"

#include <cctype>
#include <functional>
#include <string>

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace torvane {
namespace {

// Where the focus is after the press: on the pressed control, on the trigger slider, or still on
// the control that held it before.
enum class Focus { Pressed, TriggerSlider, Unmoved };

struct PressedControl {
    const char* kind;
    std::function<QWidget*(TForm1&)> control;
    Focus left;
    Focus right;
    Focus middle;
};

const PressedControl kControls[] = {
    {"push button (Volts / Div \"-\" at its end)", [](TForm1& f) { return f.Button4; },
     Focus::Pressed, Focus::Pressed, Focus::Pressed},
    {"push button (mS / Div \"+\")", [](TForm1& f) { return f.Button1; }, Focus::Pressed,
     Focus::Pressed, Focus::Pressed},
    {"slider (Position)", [](TForm1& f) { return f.TrackBar4; }, Focus::Pressed, Focus::Pressed,
     Focus::Pressed},
    {"slider (trigger level)", [](TForm1& f) { return f.TrackBar5; }, Focus::Pressed,
     Focus::Pressed, Focus::Pressed},
    {"spin edit", [](TForm1& f) { return f.SpinEdit1; }, Focus::Pressed, Focus::Pressed,
     Focus::Pressed},
    {"speed button (Position 0)", [](TForm1& f) { return f.SpeedButton4; }, Focus::Unmoved,
     Focus::Unmoved, Focus::Unmoved},
    {"speed button with picture (Capture)", [](TForm1& f) { return f.Capture; }, Focus::Unmoved,
     Focus::Unmoved, Focus::Unmoved},
    {"readout panel (Volts / Div)", [](TForm1& f) { return f.Panel4; }, Focus::Unmoved,
     Focus::Unmoved, Focus::Unmoved},
    {"edge panel", [](TForm1& f) { return f.Panel9; }, Focus::Unmoved, Focus::Unmoved,
     Focus::Unmoved},
    {"level strip", [](TForm1& f) { return f.PaintBox1; }, Focus::TriggerSlider,
     Focus::TriggerSlider, Focus::TriggerSlider},
    {"screen", [](TForm1& f) { return f.Image1; }, Focus::Unmoved, Focus::Unmoved, Focus::Unmoved},
    {"status bar", [](TForm1& f) { return f.StatusBar1; }, Focus::Unmoved, Focus::Unmoved,
     Focus::Unmoved},
    {"group box (Echantillonnage en Secondes), beside its slider",
     [](TForm1& f) { return f.GroupBox4; }, Focus::Unmoved, Focus::Unmoved, Focus::Unmoved},
};

const char* nameOf(Qt::MouseButton button)
{
    switch (button) {
    case Qt::LeftButton:
        return "left";
    case Qt::RightButton:
        return "right";
    default:
        return "middle";
    }
}

// Where a press on the control lands: its centre, except on the group box, whose centre its
// slider covers.
QPoint pressPoint(const TForm1& form, const QWidget* control)
{
    if (control == form.GroupBox4) {
        return {control->width() - 8, control->height() - 6};
    }
    return control->rect().center();
}

class FocusAfterPress : public ::testing::TestWithParam<PressedControl> {
protected:
    testing::FrenchSettings settings;
    testing::SteadyPort port;
};

TEST_P(FocusAfterPress, GoesWhereTheControlsKindSends)
{
    TForm1 form(port, {});
    ASSERT_TRUE(testing::showWithTheLoopEnded(form));
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    const testing::EndTheRunOnFailure guard(form);
    // A right press on the spin edit opens its text's menu, in a loop of its own: the menu is
    // closed at the tick after the one that first sees it. The window system activates a menu as
    // it shows it, and a pass of the loop runs its timers before the window system's messages: a
    // menu closed at once, by a tick that a busy machine made late, would take the activation
    // after it has gone, and leave no window active.
    QTimer menuCloser;
    QPointer<QWidget> menuSeen;
    QObject::connect(&menuCloser, &QTimer::timeout, [&menuSeen] {
        QWidget* menu = QApplication::activePopupWidget();
        if (menu != nullptr && menu == menuSeen) {
            menu->close();
        }
        menuSeen = menu;
    });
    menuCloser.start(10);
    QWidget* control = GetParam().control(form);
    // The pause slider holds the focus before each press; no control of the table is it.
    QWidget* before = form.TrackBar1;
    for (const auto& [button, expected] :
         {std::pair{Qt::LeftButton, GetParam().left}, std::pair{Qt::RightButton, GetParam().right},
          std::pair{Qt::MiddleButton, GetParam().middle}}) {
        SCOPED_TRACE(std::string(nameOf(button)) + " button");
        before->setFocus();
        ASSERT_TRUE(testing::waitUntil([&] { return before->hasFocus(); }, std::chrono::seconds(5),
                                       "the pause slider's focus"));
        testing::clickThroughTheWindow(control, button, pressPoint(form, control));
        QCoreApplication::processEvents();
        QWidget* wanted = expected == Focus::Pressed         ? control
                          : expected == Focus::TriggerSlider ? form.TrackBar5
                                                             : before;
        const QWidget* focused = QApplication::focusWidget();
        EXPECT_TRUE(wanted->hasFocus())
            << "the focus is on "
            << (focused == nullptr ? std::string("nothing") : focused->objectName().toStdString())
            << ", wanted on " << wanted->objectName().toStdString();
        // A right press on a readout or a group box opens the program's menu, which stays open
        // until it is closed: the next press would land on it.
        ASSERT_TRUE(testing::waitUntil([] { return QApplication::activePopupWidget() == nullptr; },
                                       std::chrono::seconds(5), "the menu of the press to close"));
    }
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfControl, FocusAfterPress, ::testing::ValuesIn(kControls),
                         [](const ::testing::TestParamInfo<PressedControl>& control) {
                             std::string name;
                             for (const char c : std::string(control.param.kind)) {
                                 if (std::isalnum(static_cast<unsigned char>(c)) != 0) {
                                     name += c;
                                 }
                             }
                             return name;
                         });

} // namespace
} // namespace torvane
