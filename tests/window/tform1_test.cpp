// SPDX-License-Identifier: GPL-3.0-or-later
#include "ports/direct_io_port.h"
#include "ports/parport_port.h"
#include "ports/support/scripted_parport.h"
#include "support/bounded_run.h"
#include "support/french_settings.h"
#include "support/refused_port.h"
#include "support/steady_port.h"
#include "support/window_system.h"
#include "widgets/canvas_image.h"
#include "widgets/clickable_panel.h"
#include "widgets/level_strip_view.h"
#include "widgets/readout_panel.h"
#include "widgets/screen_view.h"
#include "widgets/speed_button.h"
#include "widgets/spin_edit.h"
#include "widgets/status_bar.h"
#include "window/error_box.h"
#include "window/tform1.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

#include <QAbstractButton>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QFontDatabase>
#include <QGroupBox>
#include <QLabel>
#include <QLocale>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::RefusedPort;
using testing::ScriptedParport;
using testing::SteadyPort;

class FrenchSettings : public ::testing::Test {
protected:
    testing::FrenchSettings settings;
};

QString captionOf(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->text();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        return button->text();
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(widget)) {
        return box->title();
    }
    return {};
}

// Runs the application's own message loop until the program ends, returning its exit status;
// `during` runs from the loop once the display loop has done what `ready` looks for, however long
// a busy machine takes to get there: the pause before each frame runs the messages, so that a
// display loop just started may not have sampled anything yet. Past 5 s without it the test fails
// naming `readyWhat`. A fatal failure or an exception in `during` ends the run at once, and a run
// that does not end fails within seconds.
int runUntilQuit(TForm1& form, const char* readyWhat, const std::function<bool()>& ready,
                 const std::function<void()>& during)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    QTimer poller;
    QObject::connect(&poller, &QTimer::timeout, &form, [&] {
        if (!ready()) {
            if (std::chrono::steady_clock::now() < deadline) {
                return;
            }
            poller.stop();
            ADD_FAILURE() << "waited 5 s for " << readyWhat;
            testing::endTheRun(form);
            return;
        }
        poller.stop();
        const testing::EndTheRunOnFailure guard(form);
        during();
    });
    form.show();
    form.activateWindow();
    poller.start(10);
    return testing::execBounded(form, std::chrono::seconds(10), "the program to end");
}

using FormCreation = FrenchSettings;

TEST_F(FormCreation, ShowsTheWindowCentredOnTheScreenAtFirstShow)
{
    SteadyPort port;
    TForm1 form(port, {});
    ASSERT_TRUE(testing::showWithTheLoopEnded(form));
    // The 662 × 460 outer frame, window manager's border and title included, stands centred; the
    // offscreen platform draws no border, so the client area starts at the frame's corner.
    const QRect screen = form.screen()->availableGeometry();
    EXPECT_EQ(form.frameGeometry().topLeft(),
              screen.topLeft() + QPoint((screen.width() - 662) / 2, (screen.height() - 460) / 2))
        << "on a screen of " << screen.width() << " x " << screen.height();
}

// Panel9 shows the edge the trigger waits for as an arrow, pointing down at start: "i" and "h"
// in Wingdings 3 where it is installed, the arrows of DejaVu Sans elsewhere. The arrow's wide
// head lies in the lower half of the panel when it points down, in the upper half when up.
TEST_F(FormCreation, EdgePanelShowsTheFallingArrowAtStartAndTogglesOnAClick)
{
    SteadyPort port;
    TForm1 form(port, {});
    const bool wingdings = QFontDatabase::families().contains("Wingdings 3");
    const QString family = wingdings ? "Wingdings 3" : "DejaVu Sans";
    struct Shown {
        QString text;
        bool headBelowTheMiddle;
    };
    const Shown down{wingdings ? "i" : "\u2193", true};
    const Shown up{wingdings ? "h" : "\u2191", false};
    const Shown expected[] = {down, up, down};
    for (int clicks = 0; clicks < 3; ++clicks) {
        SCOPED_TRACE(std::to_string(clicks) + " clicks");
        if (clicks > 0) {
            QTest::mouseClick(form.Panel9, Qt::LeftButton);
        }
        EXPECT_EQ(form.Panel9->text(), expected[clicks].text);
        EXPECT_EQ(form.Panel9->font().family(), family);
        EXPECT_EQ(form.Panel9->font().pixelSize(), 16);
        // The arrow's wide head carries most of its lime: the lime pixels lie, on average, below
        // the middle of the arrow's height when it points down. Its smoothed edges count from
        // half way between the panel's green and lime.
        const QImage picture = form.Panel9->grab().toImage();
        int top = picture.height();
        int bottom = -1;
        long rowSum = 0;
        int lime = 0;
        for (int y = 0; y < picture.height(); ++y) {
            for (int x = 0; x < picture.width(); ++x) {
                const QRgb pixel = picture.pixel(x, y);
                if (qGreen(pixel) < 192 || qRed(pixel) > 64 || qBlue(pixel) > 64) {
                    continue;
                }
                top = std::min(top, y);
                bottom = std::max(bottom, y);
                rowSum += y;
                ++lime;
            }
        }
        ASSERT_GE(lime, 10) << "no arrow on the panel";
        EXPECT_EQ(2 * rowSum > static_cast<long>(top + bottom) * lime,
                  expected[clicks].headBelowTheMiddle)
            << "lime rows " << top << " to " << bottom << ", mean " << rowSum / lime;
    }
}

TEST_F(FormCreation, GivesTheDefaultsAndShowsTheStartReadout)
{
    SteadyPort port;
    TForm1 form(port, {});
    const ScopeState& etat = form.etat;
    EXPECT_EQ(Form1, &form);
    EXPECT_EQ(etat.curseurT1, 114);
    EXPECT_EQ(etat.curseurT2, 266);
    EXPECT_FALSE(etat.arret);
    EXPECT_EQ(etat.calibre, 1);
    EXPECT_EQ(etat.zoom, 1);
    EXPECT_EQ(etat.baseTemps, 3);
    EXPECT_EQ(etat.msDiv, 2.0F);
    EXPECT_EQ(etat.positionZero, 189);
    EXPECT_EQ(etat.niveauSynchro, 0);
    EXPECT_EQ(etat.debutTrace, 1);
    EXPECT_EQ(etat.periodeEch, 1);
    EXPECT_FALSE(etat.glisseNiveau);
    EXPECT_FALSE(etat.pause);
    for (const auto* array :
         {etat.trace.data(), etat.echantillons.data(), etat.traceMemoire.data()}) {
        EXPECT_EQ(array[0], 0);
    }
    EXPECT_EQ(std::count(etat.echantillons.begin(), etat.echantillons.end(), 0), 2851);
    EXPECT_EQ(std::count(etat.trace.begin(), etat.trace.end(), 0), 2801);
    EXPECT_EQ(std::count(etat.traceMemoire.begin(), etat.traceMemoire.end(), 0), 2851);

    EXPECT_EQ(form.StatusBar1->panelText(0), "T1 = 6");
    EXPECT_EQ(form.StatusBar1->panelText(1), "T2 = 14");
    EXPECT_EQ(form.StatusBar1->panelText(2), "T2 - T1 =  8 mS");
    EXPECT_EQ(form.StatusBar1->panelText(3), "F = 125 Hz ");
    EXPECT_EQ(form.StatusBar1->panelText(4), " Lecture");
    EXPECT_EQ(form.StatusBar1->palette().color(QPalette::WindowText), QColor(255, 0, 0));
    EXPECT_FALSE(form.displayLoopStarted());
}

// How a component is coloured: the button face under the window's text colour, a readout's lime
// on green, the status bar's red text from the first readout on; or by its own kind of control.
enum class Colours { ButtonFace, LimeOnGreen, RedText, OwnKind };

// The text font of the window and most components, the symbol font of the edge and centring
// captions (where Wingdings 3 is missing, DejaVu Sans has the arrows and symbols shown instead).
enum class Family { Arial, Symbols };

struct Component {
    const char* name;
    const char* parent; // nullptr: the window itself
    QRect geometry;
    QString caption; // null where the component has none of its own to check
    QString hint;
    Family family;
    int fontPx;
    Qt::Alignment alignment; // of the caption; none where the control places it itself
    Colours colours;
};

Qt::Alignment alignmentOf(const QWidget* widget)
{
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        return label->alignment();
    }
    if (const auto* box = qobject_cast<const QGroupBox*>(widget)) {
        return box->alignment();
    }
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(widget)) {
        return spin->alignment();
    }
    return {};
}

// Every component, found by its name, in its place with its caption, hint, font, alignment and
// colours. How their captions look on the screen: captions_test.cpp.
TEST_F(FormCreation, LaysOutEveryComponentOfTheFrontPanel)
{
    SteadyPort port;
    TForm1 form(port, {});
    using enum Colours;
    using enum Family;
    constexpr Qt::Alignment kNone;
    constexpr Qt::Alignment kCentred = Qt::AlignCenter;
    const std::vector<Component> components{
        {"PaintBox1",
         nullptr,
         {8, 8, 9, 385},
         "",
         "Caler la trace et mesurer le niveau de crête",
         Arial,
         13,
         kNone,
         OwnKind},
        {"Panel1", nullptr, {16, 8, 390, 390}, "", "", Arial, 13, kNone, ButtonFace},
        // At (4, 4) in the client area inside Panel1's sunken edge of 2 pixels: the screen fills
        // that area, 6 pixels from each side of the panel.
        {"Image1", "Panel1", {6, 6, 378, 378}, "", "", Arial, 13, kNone, OwnKind},
        {"StatusBar1", nullptr, {0, 408, 654, 25}, "", "", Arial, 12, kNone, RedText},
        {"Panel5", nullptr, {412, 8, 237, 389}, "", "", Arial, 13, kNone, ButtonFace},
        {"GroupBox2",
         "Panel5",
         {88, 8, 113, 65},
         "Volts / Div",
         "",
         Arial,
         13,
         Qt::AlignLeft,
         ButtonFace},
        {"Button4",
         "GroupBox2",
         {8, 24, 25, 25},
         "-",
         "Diminuer le niveau",
         Arial,
         19,
         kNone,
         OwnKind},
        {"Panel4", "GroupBox2", {32, 24, 49, 25}, "1", "", Arial, 21, kCentred, LimeOnGreen},
        {"Button3",
         "GroupBox2",
         {80, 24, 25, 25},
         "+",
         "Augmenter le niveau",
         Arial,
         19,
         kNone,
         OwnKind},
        {"GroupBox1",
         "Panel5",
         {88, 112, 113, 65},
         "mS / Div",
         "",
         Arial,
         13,
         Qt::AlignLeft,
         ButtonFace},
        {"Button2",
         "GroupBox1",
         {8, 24, 25, 25},
         "-",
         "Diminuer le niveau",
         Arial,
         19,
         kNone,
         OwnKind},
        {"Panel3", "GroupBox1", {32, 24, 49, 25}, "2", "", Arial, 21, kCentred, LimeOnGreen},
        {"Button1",
         "GroupBox1",
         {80, 24, 25, 25},
         "+",
         "Augmenter le niveau",
         Arial,
         19,
         kNone,
         OwnKind},
        {"GroupBox3",
         "Panel5",
         {8, 8, 73, 169},
         "Position",
         "",
         Arial,
         13,
         Qt::AlignLeft,
         ButtonFace},
        {"TrackBar4", "GroupBox3", {16, 16, 33, 121}, "", "", Arial, 13, kNone, OwnKind},
        {"SpeedButton4",
         "GroupBox3",
         {52, 68, 17, 17},
         QString(),
         "Position 0",
         Symbols,
         13,
         kNone,
         OwnKind},
        {"Panel6", "GroupBox3", {16, 136, 49, 25}, "0", "", Arial, 21, kCentred, LimeOnGreen},
        {"GroupBox4",
         "Panel5",
         {8, 188, 209, 65},
         "Echantillonnage en Secondes",
         "",
         Arial,
         13,
         Qt::AlignLeft,
         ButtonFace},
        {"TrackBar1",
         "GroupBox4",
         {3, 24, 118, 25},
         "",
         "Augmenter ou diminuer le temps de mesure",
         Arial,
         13,
         kNone,
         OwnKind},
        {"Panel7", "GroupBox4", {128, 24, 65, 25}, "0,1", "", Arial, 21, kCentred, LimeOnGreen},
        {"GroupBox5",
         "Panel5",
         {8, 264, 209, 65},
         "Synchro trace en Volts",
         "",
         Arial,
         13,
         Qt::AlignLeft,
         ButtonFace},
        {"Panel9",
         "GroupBox5",
         {8, 24, 17, 25},
         QString(),
         "Front montanf ou descendant",
         Symbols,
         16,
         kCentred,
         LimeOnGreen},
        {"TrackBar5",
         "GroupBox5",
         {19, 24, 126, 25},
         "",
         "Caler la trace",
         Arial,
         13,
         kNone,
         OwnKind},
        {"Panel8", "GroupBox5", {144, 24, 57, 25}, "0", "", Arial, 21, kCentred, LimeOnGreen},
        {"SpinEdit1",
         "Panel5",
         {153, 80, 72, 26},
         "",
         "",
         Arial,
         13,
         Qt::AlignLeft | Qt::AlignVCenter,
         OwnKind},
        {"Capture", "Panel5", {8, 344, 73, 33}, "Capture", "Pause", Arial, 13, kNone, OwnKind},
        {"Memorise", "Panel5", {88, 344, 69, 33}, "Mém", "", Arial, 13, kNone, OwnKind},
        {"Quitter", "Panel5", {164, 344, 65, 33}, "Quitter", "Quitter", Arial, 13, kNone, OwnKind},
    };
    const QString symbols =
        QFontDatabase::families().contains("Wingdings 3") ? "Wingdings 3" : "DejaVu Sans";
    const QColor buttonFace = QApplication::palette().color(QPalette::Button);
    const QColor windowText = QApplication::palette().color(QPalette::WindowText);
    for (const Component& component : components) {
        SCOPED_TRACE(component.name);
        const QList<QWidget*> named = form.findChildren<QWidget*>(component.name);
        ASSERT_EQ(named.size(), 1) << "components of that name";
        const QWidget* widget = named.front();
        const QWidget* parent =
            component.parent == nullptr ? &form : form.findChild<QWidget*>(component.parent);
        EXPECT_EQ(widget->parentWidget(), parent);
        EXPECT_EQ(widget->geometry(), component.geometry);
        if (!component.caption.isNull()) {
            EXPECT_EQ(captionOf(widget), component.caption);
        }
        EXPECT_EQ(widget->toolTip(), component.hint);
        EXPECT_EQ(widget->font().family(), component.family == Arial ? "Arial" : symbols);
        EXPECT_EQ(widget->font().pixelSize(), component.fontPx);
        if (component.alignment != kNone) {
            EXPECT_EQ(alignmentOf(widget), component.alignment);
        }
        const QPalette& colours = widget->palette();
        switch (component.colours) {
        case ButtonFace:
            EXPECT_EQ(colours.color(QPalette::Window), buttonFace);
            EXPECT_EQ(colours.color(QPalette::WindowText), windowText);
            break;
        case LimeOnGreen:
            EXPECT_EQ(colours.color(QPalette::Window), QColor::fromRgb(kGreen));
            EXPECT_EQ(colours.color(QPalette::WindowText), QColor::fromRgb(kLime));
            EXPECT_TRUE(widget->autoFillBackground()) << "the green is not painted";
            break;
        case RedText:
            EXPECT_EQ(colours.color(QPalette::WindowText), QColor::fromRgb(kRed));
            break;
        case OwnKind:
            break;
        }
    }

    EXPECT_EQ(form.windowTitle(), "Oscilloscope sur port parallèle - J.Varmonde / 05 / 2001");
    EXPECT_EQ(form.size(), QSize(654, 433));
    EXPECT_EQ(form.font().family(), "Arial");
    EXPECT_EQ(form.font().pixelSize(), 13);
    EXPECT_EQ(form.palette().color(QPalette::Window), buttonFace);
    EXPECT_EQ(form.palette().color(QPalette::WindowText), windowText);
    EXPECT_EQ(form.Image1->cursor().shape(), Qt::CrossCursor);
    EXPECT_TRUE(form.Memorise->isEnabled());
}

TEST_F(FormCreation, SetsTheRangesOfTheSlidersAndTheSpinEdit)
{
    SteadyPort port;
    TForm1 form(port, {});
    struct Slider {
        QSlider* slider;
        Qt::Orientation orientation;
        int minimum, maximum, position, pageStep, lineStep, tickEvery;
        QSlider::TickPosition ticks;
    };
    for (const Slider& s : {
             Slider{form.TrackBar4, Qt::Vertical, 1, 378, 189, 5, 1, 37, QSlider::TicksLeft},
             Slider{form.TrackBar1, Qt::Horizontal, 0, 100, 0, 10, 10, 10, QSlider::TicksAbove},
             Slider{form.TrackBar5, Qt::Horizontal, 0, 128, 0, 10, 1, 10, QSlider::TicksAbove},
         }) {
        SCOPED_TRACE(s.slider->parentWidget()->objectName().toStdString());
        EXPECT_EQ(s.slider->orientation(), s.orientation);
        EXPECT_EQ(s.slider->minimum(), s.minimum);
        EXPECT_EQ(s.slider->maximum(), s.maximum);
        EXPECT_EQ(s.slider->value(), s.position);
        EXPECT_EQ(s.slider->pageStep(), s.pageStep);
        EXPECT_EQ(s.slider->singleStep(), s.lineStep);
        EXPECT_EQ(s.slider->tickInterval(), s.tickEvery);
        EXPECT_EQ(s.slider->tickPosition(), s.ticks);
    }
    EXPECT_EQ(form.SpinEdit1->value(), 0);
    form.SpinEdit1->stepBy(1);
    EXPECT_EQ(form.SpinEdit1->value(), 10);
    form.SpinEdit1->stepBy(-3);
    EXPECT_EQ(form.SpinEdit1->value(), -20);
}

TEST_F(FormCreation, LetsOnlyButtonsSlidersAndTheSpinEditTakeTheFocusInTabOrder)
{
    SteadyPort port;
    TForm1 form(port, {});
    form.show();
    form.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&form));
    form.etat.arret = true; // the display loop, once started, ends after its first sweep
    const std::vector<QWidget*> order{form.Button3,   form.Button4,   form.Button1,
                                      form.Button2,   form.TrackBar4, form.TrackBar1,
                                      form.TrackBar5, form.SpinEdit1, form.Button3};
    EXPECT_EQ(QApplication::focusWidget(), form.Button3);
    for (std::size_t i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), order[i]) << "after tab " << i;
    }
    for (QWidget* never :
         {static_cast<QWidget*>(form.Panel4), static_cast<QWidget*>(form.Panel9),
          static_cast<QWidget*>(form.Capture), static_cast<QWidget*>(form.Quitter),
          static_cast<QWidget*>(form.Memorise), static_cast<QWidget*>(form.SpeedButton4),
          static_cast<QWidget*>(form.PaintBox1), static_cast<QWidget*>(form.Image1)}) {
        EXPECT_EQ(never->focusPolicy(), Qt::NoFocus);
    }
}

TEST_F(FormCreation, KeepsTheComponentsInPlaceAndTheStatusBarAtTheBottomWhenResized)
{
    SteadyPort port;
    TForm1 form(port, {});
    form.etat.arret = true; // the display loop, once started, ends after its first sweep
    form.show();
    form.resize(900, 700);
    QCoreApplication::processEvents();
    EXPECT_EQ(form.Image1->size(), QSize(378, 378));
    EXPECT_EQ(form.Panel5->geometry(), QRect(412, 8, 237, 389));
    EXPECT_EQ(form.StatusBar1->geometry(), QRect(0, 675, 900, 25));
    EXPECT_EQ(form.StatusBar1->panelGeometry(4).right(), 899);
    EXPECT_EQ(form.StatusBar1->panelGeometry(0).width(), 70);
    EXPECT_EQ(form.StatusBar1->panelGeometry(2).width(), 130);
}

using ErrorBox = FrenchSettings;

TEST_F(ErrorBox, AppendsAFullStopAfterALetterOrDigitOnly)
{
    EXPECT_EQ(errorBoxText("Instruction privilégiée"), "Instruction privilégiée.");
    EXPECT_EQ(errorBoxText("Division flottante par zéro"), "Division flottante par zéro.");
    EXPECT_EQ(errorBoxText("Erreur 7"), "Erreur 7.");
    EXPECT_EQ(errorBoxText("Fin."), "Fin.");
    EXPECT_EQ(errorBoxText("Quoi ?"), "Quoi ?.");
    EXPECT_EQ(errorBoxText("Quoi !"), "Quoi !");
    EXPECT_EQ(errorBoxText("Erreur (7)"), "Erreur (7)");
}

class ThrowsOnEvent final : public QObject {
public:
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::User) {
            throw EPrivilege();
        }
        return QObject::event(event);
    }
};

TEST_F(ErrorBox, ReportsAnErrorThatEscapesAHandlerAndGoesOn)
{
    std::vector<std::pair<QString, QString>> boxes;
    setErrorReporter([&](const QString& caption, const QString& text, const QString&) {
        boxes.emplace_back(caption, text);
    });
    ThrowsOnEvent receiver;
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    QCoreApplication::postEvent(&receiver, new QEvent(QEvent::User));
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.size(), 2U);
    EXPECT_EQ(boxes[0].first, "TORVANE");
    EXPECT_EQ(boxes[0].second, "Instruction privilégiée.");
}

using DisplayLoop = FrenchSettings;

// The activation draws the strip's marker at level 0, whatever level the slider gave before.
TEST_F(DisplayLoop, ActivationDrawsTheStripMarkerAtLevelZero)
{
    SteadyPort port;
    TForm1 form(port, {});
    form.TrackBar5->setValue(64); // its marker at row 97, on the strip not yet shown
    ASSERT_TRUE(testing::showWithTheLoopEnded(form));
    const auto stripAt = [&](int y) {
        return testing::shownPixel(testing::shownWindow(&form), form.PaintBox1, {7, y});
    };
    EXPECT_TRUE(testing::waitUntil([&] { return stripAt(194) == kLime; }, std::chrono::seconds(5),
                                   "the marker's tip at row 194"));
    EXPECT_EQ(stripAt(97), kBlack) << "the strip is cleared first";
}

// The screen as the window shows it, read back from the window system.
QImage shownScreen(const TForm1& form)
{
    const QRect screen(form.Image1->mapTo(&form, QPoint(0, 0)), form.Image1->size());
    return testing::shownWindow(&form).copy(screen).convertToFormat(QImage::Format_RGB32);
}

// Each sweep's trace reaches the screen the user looks at: after the sweep the window shows the
// screen's new picture, pixel for pixel, live or frozen.
TEST_F(DisplayLoop, EverySweepShowsItsTraceOnTheScreen)
{
    struct Run {
        const char* name;
        bool frozen;
    };
    for (const Run& run : {Run{"live", false}, Run{"frozen", true}}) {
        SCOPED_TRACE(run.name);
        SteadyPort port; // the first sweep, at the activation, reads samples of 128
        TForm1 form(port, {});
        ASSERT_TRUE(testing::showWithTheLoopEnded(form));
        form.Button3->click(); // 2 V a division: the samples 128 and 1 both lie on the screen
        if (run.frozen) {
            form.Capture->click();
        }
        for (const int level : {1, 2}) {
            SCOPED_TRACE("level " + std::to_string(level));
            if (run.frozen) {
                form.etat.echantillons.fill(level == 1 ? 64 : 32);
            } else {
                port.setStatus(level == 1 ? 0x80 : 0x00); // samples of 1, then 128
            }
            const QImage before = shownScreen(form);
            form.tourDeBalayage();
            const QImage picture =
                canvasImage(form.Image1->canvas()).convertToFormat(QImage::Format_RGB32);
            ASSERT_NE(picture, before) << "the sweep drew a new trace";
            EXPECT_TRUE(testing::waitUntil([&] { return shownScreen(form) == picture; },
                                           std::chrono::seconds(5),
                                           "the window to show the sweep's picture"));
        }
    }
}

// The close request holds the window 40 ms before it closes.
TEST_F(DisplayLoop, CloseRequestWaitsFortyMillisecondsBeforeClosing)
{
    SteadyPort port;
    TForm1 form(port, {});
    ASSERT_TRUE(testing::showWithTheLoopEnded(form));
    form.etat.arret = false;
    const auto asked = std::chrono::steady_clock::now();
    form.windowHandle()->close(); // the close box's request
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - asked;
    EXPECT_GE(took.count(), 40.0);
    EXPECT_TRUE(form.etat.arret);
    EXPECT_FALSE(form.isVisible());
}

TEST_F(DisplayLoop, StartsOnceAtActivationAndEndsAfterQuitter)
{
    SteadyPort port;
    TForm1 form(port, {});
    long readsWhenQuitting = 0;
    const int status = runUntilQuit(
        form, "a first frame", [&] { return port.reads > 0; },
        [&] {
            readsWhenQuitting = port.reads;
            form.Quitter->click();
        });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(form.displayLoopStarted());
    EXPECT_TRUE(form.etat.arret);
    EXPECT_FALSE(form.isVisible());
    // Sweeps ran before the click, each reading whole frames of 2800 × 7 status bits.
    EXPECT_GT(readsWhenQuitting, 0);
    EXPECT_EQ(port.reads % (2800 * 7), 0);
    // With the line steady low the port reads 0 and every sample is the full scale.
    EXPECT_EQ(form.etat.echantillons[0], 128);
    EXPECT_EQ(form.etat.echantillons[2799], 128);
    EXPECT_EQ(form.etat.echantillons[2800], 0);
}

TEST_F(DisplayLoop, EndsAfterACloseRequestAndIgnoresLaterActivations)
{
    SteadyPort port;
    TForm1 form(port, {});
    const int status = runUntilQuit(
        form, "a first frame", [&] { return port.reads > 0; },
        [&] {
            // Switching away and back starts nothing and does not draw the strip again.
            form.TrackBar5->setValue(64);
            const Rgb beforeReactivation = form.PaintBox1->canvas().pixel(5, 97);
            QEvent deactivate(QEvent::WindowDeactivate);
            QEvent activate(QEvent::WindowActivate);
            QCoreApplication::sendEvent(&form, &deactivate);
            QCoreApplication::sendEvent(&form, &activate);
            QCoreApplication::processEvents();
            EXPECT_EQ(form.PaintBox1->canvas().pixel(5, 97), beforeReactivation);
            form.close();
        });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(form.etat.arret);
}

// A desktop that never activates the window, as a Wayland compositor or focus-stealing
// prevention may: every activation is kept from it.
class NoActivation final : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override
    {
        return event->type() == QEvent::WindowActivate;
    }
};

TEST_F(DisplayLoop, StartsOnceWhenShownWithoutActivation)
{
    SteadyPort port;
    TForm1 form(port, {});
    NoActivation desktop;
    form.installEventFilter(&desktop);
    // Drawn off the screen, as a screenshot of it is: that starts nothing.
    EXPECT_FALSE(form.grab().isNull());
    QCoreApplication::processEvents();
    EXPECT_FALSE(form.displayLoopStarted());
    const auto activationMarker = [&form] { return form.PaintBox1->canvas().pixel(7, 194); };
    QTimer::singleShot(3000, &form, [&form] {
        ADD_FAILURE() << "the display loop never ran the handler that ends it";
        form.close();
    });
    const int status = runUntilQuit(
        form, "a first frame", [&] { return port.reads > 0; },
        [&] {
            EXPECT_TRUE(form.displayLoopStarted());
            EXPECT_GT(port.reads, 0) << "no frame was sampled";
            EXPECT_EQ(activationMarker(), kLime) << "the strip's first marker was not drawn";
            // The slider's marker replaces it; an activation now starts nothing and draws nothing.
            form.TrackBar5->setValue(64);
            EXPECT_EQ(activationMarker(), kBlack);
            form.removeEventFilter(&desktop);
            QEvent deactivate(QEvent::WindowDeactivate);
            QEvent activate(QEvent::WindowActivate);
            QCoreApplication::sendEvent(&form, &deactivate);
            QCoreApplication::sendEvent(&form, &activate);
            QCoreApplication::processEvents();
            EXPECT_EQ(activationMarker(), kBlack)
                << "the activation ran the start-up handler again";
            form.Quitter->click();
        });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(form.etat.arret);
}

TEST_F(DisplayLoop, EndsWhenTheApplicationIsToldToQuit)
{
    SteadyPort port;
    TForm1 form(port, {});
    const int status = runUntilQuit(
        form, "the display loop", [&] { return form.displayLoopStarted(); },
        [] { QCoreApplication::quit(); });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(form.etat.arret) << "the quit went through the window's close request";
    EXPECT_FALSE(form.isVisible());
}

// The ways a port can be refused: direct I/O without the kernel's permission, a ppdev device that
// does not exist. Each ends the display loop at the first access of the first frame.
struct RefusedBackend {
    const char* name;
    std::function<std::unique_ptr<Port>()> open;
    const char* reason; // how the reason beneath the box's text begins
};

class RefusedPortLoop : public ::testing::TestWithParam<RefusedBackend> {
protected:
    testing::FrenchSettings settings;
};

TEST_P(RefusedPortLoop, ShowsTheErrorBoxOnceAndLeavesTheWindowUsable)
{
    std::vector<QString> boxes;
    std::vector<QString> reasons;
    setErrorReporter([&](const QString& caption, const QString& text, const QString& reason) {
        EXPECT_EQ(caption, "TORVANE");
        boxes.push_back(text);
        reasons.push_back(reason);
    });
    const std::unique_ptr<Port> port = GetParam().open();
    TForm1 form(*port, {});
    const int status = runUntilQuit(
        form, "the refusal's box", [&] { return !boxes.empty(); },
        [&] {
            ASSERT_EQ(boxes.size(), 1U);
            EXPECT_EQ(boxes[0], "Instruction privilégiée.");
            EXPECT_TRUE(reasons[0].startsWith(QString::fromUtf8(GetParam().reason)))
                << reasons[0].toStdString();
            form.Capture->click();
            EXPECT_TRUE(form.etat.pause);
            EXPECT_EQ(form.StatusBar1->panelText(4), " Pause ");
            testing::clickThroughTheWindow(form.Image1, Qt::LeftButton, {38, 0});
            EXPECT_EQ(form.StatusBar1->panelText(0), "T1 = 2");
            form.Quitter->click();
        });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(boxes.size(), 1U);
    EXPECT_EQ(std::count(form.etat.echantillons.begin(), form.etat.echantillons.end(), 0), 2851);
}

INSTANTIATE_TEST_SUITE_P(
    Backends, RefusedPortLoop,
    ::testing::Values(
        RefusedBackend{"DirectIoWithoutPermission",
                       [] {
                           return std::make_unique<DirectIoPort>(
                               IoPermission{false, "ioperm: Operation not permitted", EPERM});
                       },
                       "L'accès direct au port 0x378 est refusé : lancez le programme avec sudo"},
        RefusedBackend{"MissingParportDevice",
                       [] { return std::make_unique<ParportPort>("/dev/torvane-no-such-port"); },
                       "Le périphérique /dev/torvane-no-such-port n'existe pas"},
        RefusedBackend{"ScriptedRefusal", [] { return std::make_unique<RefusedPort>(); }, ""}),
    [](const ::testing::TestParamInfo<RefusedBackend>& backend) { return backend.param.name; });

// The ppdev device failing in the middle of the first frame, on a scripted device: the frame ends
// at the failed access with the samples before it stored, the box shows once with the reason
// beneath, no access follows, and the window stays usable.
struct MidFrameFailure {
    const char* name;
    ScriptedParport::Failure failure;
    std::size_t accessesMade; // the failed one included
    int samplesStored;
};

class MidFrameFailureLoop : public ::testing::TestWithParam<MidFrameFailure> {
protected:
    testing::FrenchSettings settings;
};

TEST_P(MidFrameFailureLoop, EndsTheFrameThereAndShowsTheBoxOnceWithTheReason)
{
    ScriptedParport device;
    device.status = 0x80; // every sample read whole is 1
    device.failures = {GetParam().failure};
    ::testing::internal::CaptureStderr();
    const auto port = std::make_unique<ParportPort>("/dev/parport0", device);
    TForm1 form(*port, {});
    const int status = runUntilQuit(
        form, "the failure's box", [&] { return !settings.errorBoxes.empty(); },
        [&] {
            testing::clickThroughTheWindow(form.Image1, Qt::LeftButton, {38, 0});
            EXPECT_EQ(form.StatusBar1->panelText(0), "T1 = 2");
            form.Quitter->click();
        });
    const std::string printed = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 0);
    ASSERT_EQ(settings.errorBoxes.size(), 1U);
    EXPECT_EQ(settings.errorBoxes[0], "Instruction privilégiée.");
    EXPECT_TRUE(settings.errorReasons[0].startsWith(
        QString::fromUtf8("Le port /dev/parport0 a cessé de répondre")))
        << settings.errorReasons[0].toStdString();
    EXPECT_EQ(device.accesses.size(), GetParam().accessesMade);
    const auto& samples = form.etat.echantillons;
    const auto stored = samples.begin() + GetParam().samplesStored;
    EXPECT_EQ(std::count(samples.begin(), stored, 1), GetParam().samplesStored);
    EXPECT_EQ(std::count(stored, samples.end(), 0), 2851 - GetParam().samplesStored);
    // The system's error text follows the regional settings the application object took.
    EXPECT_EQ(printed, "torvane: parallel port /dev/parport0 refused: " +
                           std::string(GetParam().failure.call) + ": " + std::strerror(EIO) + "\n");
}

// A sample is 26 accesses, 19 writes and 7 reads: the 1000th read is the 6th of sample 142, its
// 21st access; the 5000th write is the 3rd of sample 263, its 3rd access.
INSTANTIATE_TEST_SUITE_P(
    ScriptedDevice, MidFrameFailureLoop,
    ::testing::Values(MidFrameFailure{"StatusRead", {"PPRSTATUS", 1000, EIO}, 142 * 26 + 21, 142},
                      MidFrameFailure{"DataWrite", {"PPWDATA", 5000, EIO}, 263 * 26 + 3, 263}),
    [](const ::testing::TestParamInfo<MidFrameFailure>& failure) {
        return std::string(failure.param.name);
    });

} // namespace
} // namespace torvane
