// SPDX-License-Identifier: GPL-3.0-or-later
// A seeded monkey on the running window: random clicks, drags, wheel turns, key presses, typing,
// resizing and minimising, sent through the window system's entry points while the display loop
// runs, and the trigger and spectrum windows' controls set at random. Afterwards every shared
// variable must lie in its documented range, no error box may have appeared, and "Quitter" must
// still end the program with status 0.
//
// Reproduce a run with TORVANE_MONKEY_SEED=<seed> (and TORVANE_MONKEY_ACTIONS=<count> for a
// longer one); the seed of a failing run is printed with the failure.
#include "core/acquisition/acquisition.h"
#include "core/acquisition/time_base.h"
#include "core/acquisition/virtual_clock.h"
#include "ports/simulated_converter.h"
#include "support/bounded_run.h"
#include "support/french_settings.h"
#include "widgets/clickable_panel.h"
#include "widgets/fourier_plot_view.h"
#include "widgets/level_strip_view.h"
#include "widgets/readout_panel.h"
#include "widgets/screen_view.h"
#include "widgets/speed_button.h"
#include "widgets/spin_edit.h"
#include "widgets/status_bar.h"
#include "window/error_box.h"
#include "window/fourier_window.h"
#include "window/tform1.h"
#include "window/trigger_window.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLocale>
#include <QTimer>
#include <QWheelEvent>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace torvane {
namespace {

constexpr int kDefaultActions = 4000;
const std::uint32_t kDefaultSeeds[] = {1, 20010501, 378};

// A countdown or a pause the user sets this long makes every frame take seconds: the scope does
// what it is told, but the run would turn fewer frames. Longer ones are cut back after each
// action.
constexpr std::int32_t kLongestCountdownSteps = 1500;
constexpr int kLongestPauseSteps = 5; // of 10 ms
// Actions come up to this far apart, so that frames are sampled and drawn between them.
constexpr int kLongestGapMs = 2;
// Menus nest a message loop inside the action that opened them; deeper than this, the monkey
// only closes them.
constexpr int kDeepestNesting = 2;
constexpr int kLongestDragMoves = 12;
constexpr int kOffWindowPx = 300;       // how far drags go beyond the window's edges
constexpr double kEdgeFractionPx = 0.5; // positions this close to a widget's far edge count
constexpr int kDesignedWidthPx = 654;
constexpr int kDesignedHeightPx = 433;

// What is wrong with the shared variables, empty when each lies in its documented range.
std::string rangeViolations(const ScopeState& etat)
{
    std::string wrong;
    const auto check = [&wrong](bool fine, const std::string& what, std::int32_t value) {
        if (!fine) {
            wrong += what + " = " + std::to_string(value) + "; ";
        }
    };
    check(etat.calibre >= 1 && etat.calibre <= 10, "calibre", etat.calibre);
    const bool knownTimeBase =
        std::any_of(kTimeBases.begin(), kTimeBases.end(), [&etat](const TimeBase& row) {
            return row.baseTemps == etat.baseTemps && row.zoom == etat.zoom &&
                   row.msDiv == etat.msDiv;
        });
    if (!knownTimeBase) {
        wrong += "time base (" + std::to_string(etat.baseTemps) + ", " + std::to_string(etat.zoom) +
                 ", " + std::to_string(etat.msDiv) + "); ";
    }
    check(etat.debutTrace >= 1 && etat.debutTrace <= kTriggerWindow, "debutTrace", etat.debutTrace);
    check(etat.positionZero >= 95 && etat.positionZero <= 283, "positionZero", etat.positionZero);
    check(etat.curseurT1 >= 0 && etat.curseurT1 < kScreenPx, "curseurT1", etat.curseurT1);
    check(etat.curseurT2 >= 0 && etat.curseurT2 < kScreenPx, "curseurT2", etat.curseurT2);
    return wrong;
}

std::uint32_t environmentNumber(const char* name, std::uint32_t fallback)
{
    const char* text = std::getenv(name);
    return text != nullptr ? static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10)) : fallback;
}

class Monkey {
public:
    Monkey(TForm1& form, std::uint32_t seed, int actions)
        : form_(form)
        , random_(seed)
        , actionsLeft_(actions)
    {
        // Every control a user can reach, "Quitter" aside: it ends the run.
        controls_ = {form.Image1,    form.PaintBox1, form.Panel9,    form.Button1,
                     form.Button2,   form.Button3,   form.Button4,   form.TrackBar1,
                     form.TrackBar4, form.TrackBar5, form.SpinEdit1, form.SpeedButton4,
                     form.Capture,   form.Memorise,  form.Panel3,    form.Panel4,
                     form.Panel6,    form.Panel7,    form.Panel8,    form.StatusBar1,
                     form.GroupBox1, form.GroupBox2, form.GroupBox3, form.GroupBox4,
                     form.GroupBox5, form.Panel1,    form.Panel5};
        keyTargets_ = {form.TrackBar1, form.TrackBar4, form.TrackBar5, form.SpinEdit1};
        buttons_ = {form.Capture, form.Memorise, form.Button1,      form.Button2,
                    form.Button3, form.Button4,  form.SpeedButton4, form.Panel9};
    }

    void start()
    {
        QTimer::singleShot(number(0, kLongestGapMs), Qt::PreciseTimer, &form_, [this] { step(); });
    }

    long events() const { return events_; }
    int actionsDone() const { return actionsDone_; }
    const std::string& firstViolation() const { return firstViolation_; }

private:
    // The next step is asked for before this one acts, so that a message loop the action enters
    // (a context menu's, or a box's or a dialog's that an entry of the program's menu opens)
    // keeps the monkey going and a later step can close it. A box or a dialog stands in front of
    // the window that the monkey acts on: it is closed first, as a user would close it.
    void step()
    {
        if (actionsLeft_ == 0) {
            finish();
            return;
        }
        start();
        if (nesting_ >= kDeepestNesting || QApplication::activeModalWidget() != nullptr) {
            closePopup();
            return;
        }
        --actionsLeft_;
        ++nesting_;
        act();
        --nesting_;
        ++actionsDone_;
        keepWaitsShort();
        const std::string wrong = rangeViolations(form_.etat);
        if (!wrong.empty() && firstViolation_.empty()) {
            firstViolation_ =
                "after action " + std::to_string(actionsDone_) + " (" + lastAction_ + "): " + wrong;
        }
    }

    void act()
    {
        if (dragButton_ != Qt::NoButton) {
            continueDrag();
            return;
        }
        const std::vector<std::function<void()>> actions{
            [this] { clickOn(form_.Image1, "click on the screen"); },
            [this] { clickOn(pick(controls_), "click on a control"); },
            [this] { clickAnywhere(); },
            [this] { startDrag(form_.PaintBox1, "drag on the strip"); },
            [this] { startDrag(pick(controls_), "drag from a control"); },
            [this] { turnWheel(); },
            [this] { pressKeys(); },
            [this] { typeIntoSpinEdit(); },
            [this] { pressButton(); }, // twice: the front panel's buttons are what users press
            [this] { pressButton(); },
            [this] { moveAround(); },
            [this] { resizeWindow(); },
            [this] { minimiseOrRestore(); },
            [this] { useTheTriggerWindow(); },
            [this] { useTheSpectrumWindow(); },
        };
        actions[static_cast<std::size_t>(number(0, static_cast<int>(actions.size()) - 1))]();
    }

    // Ends the run as a user would: lets go of the mouse, closes a menu or a box left open,
    // brings the window back to its size, then clicks "Quitter".
    void finish()
    {
        if (dragButton_ != Qt::NoButton) {
            mouse(QEvent::MouseButtonRelease, dragButton_, randomWindowPoint());
            dragButton_ = Qt::NoButton;
        }
        if (nesting_ > 0 || QApplication::activePopupWidget() != nullptr ||
            QApplication::activeModalWidget() != nullptr) {
            closePopup();
            start();
            return;
        }
        form_.showNormal();
        form_.resize(kDesignedWidthPx, kDesignedHeightPx);
        QCoreApplication::processEvents();
        lastAction_ = "the final click on Quitter";
        const std::string wrong = rangeViolations(form_.etat);
        if (!wrong.empty() && firstViolation_.empty()) {
            firstViolation_ = "before the final click on Quitter: " + wrong;
        }
        const QPointF centre = windowPoint(form_.Quitter, QPointF(form_.Quitter->rect().center()));
        mouse(QEvent::MouseButtonPress, Qt::LeftButton, centre);
        mouse(QEvent::MouseButtonRelease, Qt::LeftButton, centre);
    }

    // Closes the menu, or else the box or the dialog, in front of the window, with Escape.
    void closePopup()
    {
        QWidget* front = QApplication::activePopupWidget();
        if (front == nullptr) {
            front = QApplication::activeModalWidget();
        }
        if (front != nullptr) {
            QTest::keyClick(front, Qt::Key_Escape);
            events_ += 2;
        }
    }

    // ---- Actions ----

    void clickOn(QWidget* widget, const char* what)
    {
        lastAction_ = what;
        const Qt::MouseButton button = randomButton();
        const QPointF at = randomPointIn(widget);
        // The panel that holds "Quitter" holds it under some of its points.
        if (onQuitter(at)) {
            return;
        }
        mouse(QEvent::MouseButtonPress, button, at);
        mouse(QEvent::MouseButtonRelease, button, chance(4) ? randomPointIn(widget) : at);
    }

    void clickAnywhere()
    {
        lastAction_ = "click anywhere in the window";
        const QPointF at = randomWindowPoint();
        if (onQuitter(at)) {
            return;
        }
        const Qt::MouseButton button = randomButton();
        mouse(QEvent::MouseButtonPress, button, at);
        mouse(QEvent::MouseButtonRelease, button, at);
    }

    void startDrag(QWidget* widget, const char* what)
    {
        lastAction_ = what;
        dragButton_ = randomButton();
        dragMovesLeft_ = number(0, kLongestDragMoves);
        dragFrom_ = widget;
        mouse(QEvent::MouseButtonPress, dragButton_, randomPointIn(widget));
    }

    // Inside the widget pressed, elsewhere in the window or outside it; the display loop turns
    // between the moves.
    void continueDrag()
    {
        lastAction_ = "drag move or release";
        const int where = number(0, 2);
        const QPointF to = where == 0   ? randomPointIn(dragFrom_)
                           : where == 1 ? randomWindowPoint()
                                        : randomPointAround();
        if (dragMovesLeft_-- > 0) {
            mouse(QEvent::MouseMove, Qt::NoButton, to);
            return;
        }
        mouse(QEvent::MouseButtonRelease, dragButton_, to);
        dragButton_ = Qt::NoButton;
    }

    void moveAround()
    {
        lastAction_ = "move the pointer";
        mouse(QEvent::MouseMove, Qt::NoButton,
              chance(2) ? randomWindowPoint() : randomPointAround());
    }

    void turnWheel()
    {
        lastAction_ = "turn the wheel";
        QWidget* target = pick(keyTargets_);
        const QPointF at = QPointF(number(0, target->width() - 1), number(0, target->height() - 1));
        const QPoint angle(0, 120 * number(-3, 3));
        QWheelEvent wheel(at, target->mapToGlobal(at), QPoint(), angle, Qt::NoButton,
                          randomModifiers(), Qt::NoScrollPhase, false);
        QApplication::sendEvent(target, &wheel);
        ++events_;
    }

    void pressKeys()
    {
        lastAction_ = "press keys";
        static const Qt::Key keys[] = {
            Qt::Key_Up,       Qt::Key_Down,   Qt::Key_Left,  Qt::Key_Right,  Qt::Key_PageUp,
            Qt::Key_PageDown, Qt::Key_Home,   Qt::Key_End,   Qt::Key_Tab,    Qt::Key_Backtab,
            Qt::Key_Space,    Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape, Qt::Key_Backspace,
            Qt::Key_Delete,   Qt::Key_0,      Qt::Key_9,     Qt::Key_Minus,  Qt::Key_Plus,
            Qt::Key_A,        Qt::Key_Z,      Qt::Key_V,     Qt::Key_C,      Qt::Key_F4,
        };
        QWidget* target = pick(keyTargets_);
        for (int i = number(1, 6); i > 0; --i) {
            const Qt::Key key = keys[number(0, static_cast<int>(std::size(keys)) - 1)];
            QTest::keyClick(target, key, randomModifiers());
            events_ += 2;
        }
    }

    // Any characters: digits, signs, blanks, letters, accents, symbols, controls.
    void typeIntoSpinEdit()
    {
        lastAction_ = "type into the spin edit";
        static const QString alphabet =
            QStringLiteral("0123456789+- \t,.eE%xé∞中\u00a0") + QChar(u'\x01') + QChar(u'\x7f');
        QString typed;
        for (int i = number(0, 14); i > 0; --i) {
            typed += alphabet[number(0, static_cast<int>(alphabet.size()) - 1)];
        }
        if (chance(2)) {
            QTest::keyClick(form_.SpinEdit1, Qt::Key_A, Qt::ControlModifier);
        }
        for (const QChar character : typed) {
            typeCharacter(form_.SpinEdit1, character);
        }
    }

    // A key press and release that carry the character, whichever key gives it.
    void typeCharacter(QWidget* target, QChar character)
    {
        const int code = character.toUpper().unicode();
        const int key = code < 0x80 ? code : int{Qt::Key_unknown}; // Qt's key codes are ASCII
        for (const QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
            QKeyEvent event(type, key, Qt::NoModifier, QString(character));
            QApplication::sendEvent(target, &event);
            ++events_;
        }
    }

    void pressButton()
    {
        lastAction_ = "press a front-panel button";
        QWidget* button = pick(buttons_);
        const QPointF at = randomPointIn(button);
        mouse(QEvent::MouseButtonPress, Qt::LeftButton, at);
        mouse(QEvent::MouseButtonRelease, Qt::LeftButton, at);
    }

    // The trigger window's controls as a user sets them: a mode or a rule, a noise rejection or a
    // position typed in, the level to the middle or a forced frame.
    void useTheTriggerWindow()
    {
        lastAction_ = "use the trigger window";
        TriggerWindow* window = form_.fenetreDeclenchement();
        if (window == nullptr || !window->isVisible()) {
            form_.ouvreFenetreDeclenchement();
            window = form_.fenetreDeclenchement();
        }
        switch (number(0, 3)) {
        case 0:
            QTest::mouseClick(
                pick({window->Auto, window->Normal, window->Monocoup, window->Defilement,
                      window->Franchissement, window->EgaliteStricte}),
                Qt::LeftButton, {}, QPoint(6, window->Auto->height() / 2));
            break;
        case 1:
            window->Rejection->setValue(real(0.0, 1.0));
            break;
        case 2:
            window->Position->setValue(number(0, kPositionMax));
            break;
        default:
            QTest::mouseClick(pick({window->NiveauAuMilieu, window->Forcer}), Qt::LeftButton);
        }
        events_ += 2;
    }

    // The spectrum window's settings as a user sets them, a click on its plot, or its reset.
    void useTheSpectrumWindow()
    {
        lastAction_ = "use the spectrum window";
        FourierWindow* window = form_.fenetreSpectre();
        if (window == nullptr || !window->isVisible()) {
            form_.ouvreFenetreSpectre();
            window = form_.fenetreSpectre();
        }
        switch (number(0, 3)) {
        case 0: {
            QComboBox* const choices[] = {window->Fenetre, window->Moyennage, window->Echelle};
            QComboBox* choice = choices[number(0, static_cast<int>(std::size(choices)) - 1)];
            choice->setCurrentIndex(number(0, choice->count() - 1));
            break;
        }
        case 1:
            QTest::mouseClick(pick({window->MaintienCretes, window->SansContinu,
                                    window->FrequenceLog, window->TraceMemorisee}),
                              Qt::LeftButton, {}, QPoint(6, window->SansContinu->height() / 2));
            break;
        case 2:
            QTest::mouseClick(window->Plot, randomButton(), {},
                              QPoint(number(0, window->Plot->width() - 1),
                                     number(0, window->Plot->height() - 1)));
            break;
        default:
            QTest::mouseClick(window->RemiseAZero, Qt::LeftButton);
        }
        events_ += 2;
    }

    void resizeWindow()
    {
        lastAction_ = "resize the window";
        form_.resize(number(120, 1100), number(90, 800));
    }

    void minimiseOrRestore()
    {
        lastAction_ = "minimise or restore the window";
        if (form_.isMinimized()) {
            form_.showNormal();
        } else {
            form_.showMinimized();
        }
    }

    // ---- Events and places ----

    // A mouse event as the window system delivers it: to the window, which finds the widget
    // under the pointer or the one that grabbed it.
    void mouse(QEvent::Type type, Qt::MouseButton button, QPointF at)
    {
        if (type == QEvent::MouseButtonPress) {
            held_ |= button;
        } else if (type == QEvent::MouseButtonRelease) {
            held_ &= ~Qt::MouseButtons(button);
        }
        timestamp_ += number(1, 600); // some presses come as double clicks
        QWindow* window = form_.windowHandle();
        qt_handleMouseEvent(window, at, window->mapToGlobal(at), held_, button, type,
                            randomModifiers(), timestamp_);
        ++events_;
    }

    // A point of the widget in window coordinates. Positions are fractional, as a scaled
    // display gives them.
    QPointF randomPointIn(const QWidget* widget)
    {
        const QPointF inside(coordinateWithin(widget->width()), coordinateWithin(widget->height()));
        return windowPoint(widget, inside);
    }

    // Anywhere from 0 to just short of extent, often right at either edge.
    double coordinateWithin(int extent)
    {
        if (chance(8)) {
            return 0.0;
        }
        if (chance(7)) {
            return extent - real(0.0, kEdgeFractionPx);
        }
        return real(0.0, extent);
    }

    QPointF windowPoint(const QWidget* widget, QPointF inside) const
    {
        return widget->mapTo(&form_, inside);
    }

    QPointF randomWindowPoint() { return {real(0.0, form_.width()), real(0.0, form_.height())}; }

    QPointF randomPointAround()
    {
        return {real(-kOffWindowPx, form_.width() + kOffWindowPx),
                real(-kOffWindowPx, form_.height() + kOffWindowPx)};
    }

    bool onQuitter(QPointF at) const
    {
        const QRectF quitter(form_.Quitter->mapTo(&form_, QPointF(0, 0)),
                             QSizeF(form_.Quitter->size()));
        return quitter.contains(at);
    }

    Qt::MouseButton randomButton()
    {
        static const Qt::MouseButton buttons[] = {Qt::LeftButton, Qt::RightButton,
                                                  Qt::MiddleButton};
        return buttons[number(0, 2)];
    }

    Qt::KeyboardModifiers randomModifiers()
    {
        static const Qt::KeyboardModifiers modifiers[] = {
            Qt::NoModifier,    Qt::NoModifier,
            Qt::NoModifier,    Qt::NoModifier,
            Qt::ShiftModifier, Qt::ControlModifier,
            Qt::AltModifier,   Qt::ShiftModifier | Qt::ControlModifier};
        return modifiers[number(0, static_cast<int>(std::size(modifiers)) - 1)];
    }

    void keepWaitsShort()
    {
        if (countdownLength(form_.SpinEdit1->value()) > kLongestCountdownSteps) {
            form_.SpinEdit1->setValue(number(-kCountdownBaseSteps, 0));
        }
        if (form_.TrackBar1->value() > kLongestPauseSteps) {
            form_.TrackBar1->setValue(number(0, kLongestPauseSteps));
        }
    }

    QWidget* pick(const std::vector<QWidget*>& widgets)
    {
        return widgets[static_cast<std::size_t>(number(0, static_cast<int>(widgets.size()) - 1))];
    }
    int number(int low, int high) { return std::uniform_int_distribution(low, high)(random_); }
    double real(double low, double high)
    {
        return std::uniform_real_distribution(low, high)(random_);
    }
    bool chance(int oneIn) { return number(1, oneIn) == 1; }

    TForm1& form_;
    std::mt19937 random_;
    int actionsLeft_;
    int actionsDone_ = 0;
    int nesting_ = 0;
    long events_ = 0;
    int timestamp_ = 0;
    Qt::MouseButtons held_;
    Qt::MouseButton dragButton_ = Qt::NoButton;
    int dragMovesLeft_ = 0;
    QWidget* dragFrom_ = nullptr;
    std::string lastAction_;
    std::string firstViolation_;
    std::vector<QWidget*> controls_;
    std::vector<QWidget*> keyTargets_;
    std::vector<QWidget*> buttons_;
};

class MonkeyRun : public ::testing::TestWithParam<std::uint32_t> {
protected:
    testing::FrenchSettings settings;
    std::vector<QString>& errorBoxes = settings.errorBoxes;
};

TEST_P(MonkeyRun, LeavesEverySharedVariableInRangeAndQuitterStillEndsTheProgram)
{
    const std::uint32_t seed = environmentNumber("TORVANE_MONKEY_SEED", GetParam());
    const int actions =
        static_cast<int>(environmentNumber("TORVANE_MONKEY_ACTIONS", kDefaultActions));
    SCOPED_TRACE("monkey seed " + std::to_string(seed) +
                 " (TORVANE_MONKEY_SEED=" + std::to_string(seed) + " repeats the run)");
    SimulatedConverter port(SignalSettings{}, kDefaultAccessTime, std::make_unique<VirtualClock>());
    TForm1 form(port, {});
    Monkey monkey(form, seed, actions);
    form.showCentred();
    QTimer::singleShot(100, &form, [&monkey] { monkey.start(); });
    const int status =
        testing::execBounded(form, std::chrono::seconds(50), "the monkey's actions and Quitter");

    std::printf("monkey: seed %u, %d actions, %ld events\n", seed, monkey.actionsDone(),
                monkey.events());
    RecordProperty("monkey_events", std::to_string(monkey.events()));
    EXPECT_EQ(status, 0);
    EXPECT_EQ(monkey.actionsDone(), actions);
    EXPECT_TRUE(form.displayLoopStarted());
    EXPECT_TRUE(form.etat.arret);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(monkey.firstViolation(), "");
    EXPECT_EQ(rangeViolations(form.etat), "");
    EXPECT_TRUE(errorBoxes.empty()) << errorBoxes.front().toStdString();
}

INSTANTIATE_TEST_SUITE_P(Seeds, MonkeyRun, ::testing::ValuesIn(kDefaultSeeds),
                         [](const ::testing::TestParamInfo<std::uint32_t>& seed) {
                             return "seed" + std::to_string(seed.param);
                         });

} // namespace
} // namespace torvane
