// SPDX-License-Identifier: GPL-3.0-or-later
// The spin edit on its own, at its size on the front panel and under French regional settings:
// the number its text counts as, and the gestures that step it.
#include "widgets/spin_edit.h"

#include <functional>
#include <utility>
#include <vector>

#include <QApplication>
#include <QLocale>
#include <QStyle>
#include <QStyleOptionSpinBox>
#include <QWheelEvent>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace torvane {
namespace {

// French regional settings, where a comma is the decimal separator, for the controls made while
// it stands.
class FrenchLocale {
public:
    FrenchLocale() { QLocale::setDefault(QLocale(QLocale::French, QLocale::France)); }
    // Sets the plain C locale, not whatever default stood before, so two of these must not be
    // nested.
    ~FrenchLocale() { QLocale::setDefault(QLocale::c()); }
    FrenchLocale(const FrenchLocale&) = delete;
    FrenchLocale& operator=(const FrenchLocale&) = delete;
};

class SpinEditTest : public ::testing::Test {
protected:
    // The size must be set before a test asks the style where the buttons lie, since their
    // rectangles follow from the widget's own.
    SpinEditTest() { spin.resize(72, 26); }

    // Must stay declared before the spin edit: members are built in this order, and a widget takes
    // the default locale at its construction.
    FrenchLocale locale;
    SpinEdit spin{nullptr};
};

TEST_F(SpinEditTest, CountsAnyTextThatIsNoIntegerAsZero)
{
    // 2147483648 is one more than a 32-bit int holds, so it counts as 0 instead of wrapping. A
    // space is allowed before the digits but not after them: " 7" is 7, "7 " is 0.
    for (const auto& [typed, value] : std::vector<std::pair<QString, int>>{{"", 0},
                                                                           {"-", 0},
                                                                           {"1,5", 0},
                                                                           {"abc", 0},
                                                                           {"-999", -999},
                                                                           {"2147483648", 0},
                                                                           {" 7", 7},
                                                                           {"7 ", 0},
                                                                           {" -30 ", 0}}) {
        // Without this the keys would add to the text left by the previous case. The value is read
        // straight after typing, with no Enter or loss of focus.
        spin.clear();
        QTest::keyClicks(&spin, typed);
        EXPECT_EQ(spin.value(), value) << typed.toStdString();
    }
    // After the last text, which counts as 0, a value set by the program is again what a step
    // starts from: 5 + 10 = 15.
    spin.setValue(5);
    QTest::keyClick(&spin, Qt::Key_Up);
    EXPECT_EQ(spin.value(), 15);
}

// Where a click on one of the spin buttons lands.
QPoint spinButtonCentre(const SpinEdit& spin, QStyle::SubControl button)
{
    // The style places the buttons from this option, so it has to carry the spin edit's own frame
    // and button symbols for the point to match what is on screen.
    QStyleOptionSpinBox option;
    option.initFrom(&spin);
    option.subControls = QStyle::SC_All;
    option.buttonSymbols = spin.buttonSymbols();
    option.frame = spin.hasFrame();
    option.stepEnabled = QAbstractSpinBox::StepUpEnabled | QAbstractSpinBox::StepDownEnabled;
    return spin.style()->subControlRect(QStyle::CC_SpinBox, &option, button, &spin).center();
}

// A wheel event counts in eighths of a degree: 15 degrees become 120, one notch of an ordinary
// wheel.
void turnWheel(QWidget* widget, int degrees)
{
    const QPointF centre = QRectF(widget->rect()).center();
    QWheelEvent event(centre, widget->mapToGlobal(centre), {}, {0, degrees * 8}, Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    // Delivered before the call returns, so the caller can check the value at once.
    QApplication::sendEvent(widget, &event);
}

TEST_F(SpinEditTest, StepsByTenOnlyWithItsButtonsAndTheUpAndDownKeys)
{
    struct Gesture {
        const char* name;
        std::function<void()> make;
        // Added to the starting value of 5; 0 marks a gesture that must leave it alone.
        int change;
    };
    const Gesture gestures[] = {
        {"Up", [&] { QTest::keyClick(&spin, Qt::Key_Up); }, 10},
        {"Down", [&] { QTest::keyClick(&spin, Qt::Key_Down); }, -10},
        {"up button",
         [&] {
             QTest::mouseClick(&spin, Qt::LeftButton, {},
                               spinButtonCentre(spin, QStyle::SC_SpinBoxUp));
         },
         10},
        {"down button",
         [&] {
             QTest::mouseClick(&spin, Qt::LeftButton, {},
                               spinButtonCentre(spin, QStyle::SC_SpinBoxDown));
         },
         -10},
        {"Page Up", [&] { QTest::keyClick(&spin, Qt::Key_PageUp); }, 0},
        {"Page Down", [&] { QTest::keyClick(&spin, Qt::Key_PageDown); }, 0},
        {"Ctrl+Up", [&] { QTest::keyClick(&spin, Qt::Key_Up, Qt::ControlModifier); }, 0},
        {"Ctrl+Down", [&] { QTest::keyClick(&spin, Qt::Key_Down, Qt::ControlModifier); }, 0},
        // A turn over the text field reaches the spin edit: the field takes no wheel.
        {"wheel up", [&] { turnWheel(&spin, 15); }, 0},
        {"wheel down", [&] { turnWheel(&spin, -15); }, 0},
    };
    for (const Gesture& gesture : gestures) {
        // Each gesture starts afresh, so changes do not add up: Up must give 15, Down -5.
        spin.setValue(5);
        gesture.make();
        EXPECT_EQ(spin.value(), 5 + gesture.change) << gesture.name;
    }
}

} // namespace
} // namespace torvane
