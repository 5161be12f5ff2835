// SPDX-License-Identifier: GPL-3.0-or-later
// The front panel's handlers on the real window, with the display loop not running: each test
// drives the controls as a user would and reads the shared state, the texts and the screen.
#include "core/acquisition/acquisition.h"
#include "core/acquisition/port.h"
#include "core/display/screen.h"
#include "support/bounded_run.h"
#include "support/french_settings.h"
#include "support/recording_port.h"
#include "support/steady_port.h"
#include "support/window_system.h"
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
#include <chrono>
#include <functional>
#include <tuple>
#include <vector>

#include <QApplication>
#include <QLocale>
#include <QMouseEvent>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using Clock = std::chrono::steady_clock;
using Microseconds = std::chrono::duration<double, std::micro>;

class FrontPanel : public ::testing::Test {
protected:
    FrontPanel()
        : form(std::make_unique<TForm1>(port, WindowOptions{}))
    {}

    Rgb screen(int x, int y) const { return form->Image1->canvas().pixel(x, y); }
    QString panel(int index) const { return form->StatusBar1->panelText(index); }
    // The rows of a column, below the top row where the memorised trace lies at start, that show
    // neither the background nor the graticule: where the trace crosses it.
    std::vector<int> traceRows(int x) const
    {
        std::vector<int> rows;
        for (int y = 1; y < kScreenPx; ++y) {
            if (screen(x, y) != kBackground && screen(x, y) != kGraticule) {
                rows.push_back(y);
            }
        }
        return rows;
    }

    void stripEvent(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, int y)
    {
        QMouseEvent event(type, QPointF(4, y), form->PaintBox1->mapToGlobal(QPointF(4, y)), button,
                          held, Qt::NoModifier);
        QApplication::sendEvent(form->PaintBox1, &event);
    }

    testing::FrenchSettings settings;
    std::vector<QString>& errorBoxes = settings.errorBoxes;
    testing::SteadyPort port;
    std::unique_ptr<TForm1> form;
};

TEST_F(FrontPanel, PauseSliderSetsTheWaitAndShowsItInSeconds)
{
    EXPECT_EQ(form->etat.periodeEch, 1);
    EXPECT_EQ(form->Panel7->text(), "0,1");
    for (const auto& [position, shown] : std::vector<std::pair<int, QString>>{
             {25, "0,25"}, {100, "1,00"}, {0, "0,00"}, {10, "0,10"}}) {
        form->TrackBar1->setValue(position);
        EXPECT_EQ(form->etat.periodeEch, position);
        EXPECT_EQ(form->Panel7->text(), shown);
    }
}

// The start pulse of each sample lasts the countdown: from the write that raises the start line
// to the next access. The shortest of a frame's pulses, which a busy machine can only lengthen.
Microseconds shortestStartPulse(const testing::RecordingPort& port)
{
    Microseconds shortest = Microseconds::max();
    for (std::size_t i = 0; i + 1 < port.accesses.size(); ++i) {
        if (port.accesses[i].write && port.accesses[i].value == kStartLine) {
            shortest =
                std::min<Microseconds>(shortest, port.accesses[i + 1].at - port.accesses[i].at);
        }
    }
    return shortest;
}

// SpinEdit1 and the pause slider are read as a frame begins, before its pause: a change during
// the pause, when the window handles the user's input, changes the next frame, and the port sees
// no access before the pause has ended. Each frame here ends after three samples, refused.
TEST_F(FrontPanel, SettingsChangedDuringThePauseTakeEffectWithTheNextFrame)
{
    constexpr std::size_t kAccessesPerSample = 19 + 7;
    constexpr std::size_t kSamples = 3;
    // Four million countdown steps take far longer than the 0.4 ms below on any processor; no
    // countdown at all leaves a pulse of two port accesses.
    constexpr std::int32_t kLongCountdown = 4'000'000;
    constexpr Microseconds kLongPulse{400.0};
    constexpr std::chrono::milliseconds kPause{300};
    testing::RecordingPort recorder(kSamples * kAccessesPerSample);
    TForm1 scope(recorder, {});
    // A pause of 30 × 10 ms, long enough for the change to come within it on a busy machine.
    scope.TrackBar1->setValue(30);
    scope.SpinEdit1->setValue(-kCountdownBaseSteps);
    Clock::time_point changed;
    QTimer::singleShot(30, &scope, [&] {
        changed = Clock::now();
        scope.SpinEdit1->setValue(kLongCountdown);
        scope.TrackBar1->setValue(0);
    });
    struct Frame {
        Clock::time_point begun;
        Clock::time_point firstAccess;
        Microseconds shortestPulse;
    };
    const auto acquireFrame = [&] {
        recorder.accesses.clear();
        const Clock::time_point begun = Clock::now();
        EXPECT_THROW(scope.acquisition(), EPrivilege);
        EXPECT_EQ(recorder.accesses.size(), kSamples * kAccessesPerSample);
        return Frame{begun, recorder.accesses.empty() ? begun : recorder.accesses.front().at,
                     shortestStartPulse(recorder)};
    };

    const Frame current = acquireFrame();
    EXPECT_GT(changed, current.begun) << "the change came during the first pause";
    EXPECT_LT(changed, current.firstAccess) << "no port access before the pause has ended";
    // The tick counter counts whole milliseconds: a wait of 300 ticks lasts over 299 ms.
    EXPECT_GE(current.firstAccess - current.begun, kPause - std::chrono::milliseconds(1));
    EXPECT_LT(current.shortestPulse, kLongPulse) << "the countdown changed within the frame";

    const Frame next = acquireFrame();
    EXPECT_LT(next.firstAccess - next.begun, kPause) << "the next frame has no pause";
    EXPECT_GE(next.shortestPulse, kLongPulse) << "the next frame counts the new spin value";
}

TEST_F(FrontPanel, TriggerSliderSearchesAtOnceAndDrawsTheMarker)
{
    auto& samples = form->etat.echantillons;
    for (int i = 0; i < 2800; ++i) {
        samples[static_cast<std::size_t>(i)] =
            1 + (i % 100); // a sawtooth: rises by 1, falls at 100
    }
    form->TrackBar5->setValue(50);
    EXPECT_EQ(form->etat.niveauSynchro, 50);
    EXPECT_EQ(form->Panel8->text(), "2,00");
    EXPECT_EQ(form->etat.debutTrace, 100) << "the sawtooth's fall from 100 to 1 crosses 50";
    QTest::mouseClick(form->Panel9, Qt::LeftButton);
    EXPECT_EQ(form->synchro.front, Front::Montant);
    form->TrackBar5->setValue(51);
    EXPECT_EQ(form->etat.debutTrace, 50);
    // The marker's tip stands at row ((128 - 51) × 194) div 128 = 116.
    EXPECT_EQ(form->PaintBox1->canvas().pixel(7, 116), kLime);
    EXPECT_EQ(form->PaintBox1->canvas().pixel(7, 194), kBlack);
    QTest::mouseClick(form->Panel9, Qt::LeftButton);
    EXPECT_EQ(form->synchro.front, Front::Descendant);
}

TEST_F(FrontPanel, StripDragSetsTheLevelUnclampedWithoutSearching)
{
    const int debutTrace = form->etat.debutTrace;
    stripEvent(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, 100);
    EXPECT_TRUE(form->etat.glisseNiveau);
    EXPECT_EQ(form->etat.niveauSynchro, 0) << "the press itself changes no level";
    EXPECT_EQ(form->focusWidget(), form->TrackBar5);
    for (const auto& [y, level, slider] : std::vector<std::tuple<int, int, int>>{
             {97, 64, 64}, {196, -1, 0}, {-1, 129, 128}, {384, -125, 0}, {-400, 393, 128}}) {
        stripEvent(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, y);
        EXPECT_EQ(form->etat.niveauSynchro, level) << "y " << y;
        EXPECT_EQ(form->TrackBar5->value(), slider) << "y " << y;
    }
    EXPECT_EQ(form->etat.debutTrace, debutTrace);
    EXPECT_EQ(form->Panel8->text(), "0") << "the level shows at the next search only";
    // A left release away from the strip still reaches it: the left press captured the mouse.
    stripEvent(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, 500);
    EXPECT_FALSE(form->etat.glisseNiveau);
    stripEvent(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, 97);
    EXPECT_EQ(form->etat.niveauSynchro, 393);
}

TEST_F(FrontPanel, StripDragWithAnotherButtonSeesOnlyWhatHappensOverTheStrip)
{
    stripEvent(QEvent::MouseButtonPress, Qt::RightButton, Qt::RightButton, 100);
    stripEvent(QEvent::MouseMove, Qt::NoButton, Qt::RightButton, -50);
    EXPECT_EQ(form->etat.niveauSynchro, 0) << "a move outside the strip is not seen";
    stripEvent(QEvent::MouseButtonRelease, Qt::RightButton, Qt::NoButton, -50);
    EXPECT_TRUE(form->etat.glisseNiveau) << "a release outside the strip is lost";
    stripEvent(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, 97);
    EXPECT_EQ(form->etat.niveauSynchro, 64) << "moves over the strip keep setting the level";
    stripEvent(QEvent::MouseButtonRelease, Qt::MiddleButton, Qt::NoButton, 97);
    EXPECT_FALSE(form->etat.glisseNiveau);
}

TEST_F(FrontPanel, CaptureAndMemoriseFollowTheirStateTable)
{
    EXPECT_TRUE(form->Memorise->isEnabled());
    form->Capture->click();
    EXPECT_TRUE(form->etat.pause);
    EXPECT_TRUE(form->Memorise->isEnabled());
    EXPECT_EQ(panel(4), " Pause ");
    form->Capture->click();
    EXPECT_FALSE(form->etat.pause);
    EXPECT_FALSE(form->Memorise->isEnabled());
    EXPECT_EQ(panel(4), " Mesure ");
    form->Capture->click();
    EXPECT_TRUE(form->Memorise->isEnabled());
    form->Memorise->click();
    EXPECT_FALSE(form->Memorise->isEnabled());
}

// "Mém" draws the kept trace over the screen as it stands; at start the memory is all zeros, a
// line along the top row, which the start-up redraw shows already. A kept trace elsewhere shows
// only once the button is pressed.
TEST_F(FrontPanel, MemoriseDrawsTheKeptTraceOverTheScreen)
{
    form->SpeedButton4->click(); // nothing visible changes: the slider already stands at 189
    form->etat.traceMemoire.fill(150);
    for (int x : {0, 100, 377}) {
        ASSERT_EQ(screen(x, 150), kBackground) << "x " << x;
    }
    QTest::mouseClick(form->Memorise, Qt::LeftButton);
    for (int x : {0, 100, 377}) {
        EXPECT_EQ(screen(x, 150), kMemoryColour) << "x " << x;
    }
    EXPECT_EQ(screen(100, 149), kBackground);
    EXPECT_EQ(screen(100, 0), kMemoryColour) << "the start-up memory is still drawn";
    EXPECT_FALSE(form->Memorise->isEnabled());
}

TEST_F(FrontPanel, FrozenSweepsFillTheMemoryWithoutMemorise)
{
    form->etat.echantillons.fill(64); // (64 × 196) div 128 = 98 above the zero line
    form->Capture->click();
    form->tourDeBalayage();
    EXPECT_EQ(form->etat.traceMemoire[0], 189 - 98);
    EXPECT_EQ(form->etat.traceMemoire[1600], 189);
    EXPECT_EQ(form->etat.traceMemoire[1601], 0);
    EXPECT_EQ(port.reads, 0) << "a frozen display acquires nothing";
    QTest::mouseClick(form->Image1, Qt::MiddleButton, {}, QPoint(10, 10));
    EXPECT_EQ(screen(200, 91), kMemoryColour) << "the next redraw shows the kept trace";
}

// Two frozen sweeps, the scale and position changed between them, leave the same picture as two
// sweeps made at the new settings from the start: the old trace leaves no remnant.
TEST_F(FrontPanel, ScaleOrPositionChangedOnAFrozenFrameLeavesNoRemnant)
{
    const auto freeze = [](TForm1& f) {
        for (int i = 0; i < 2851; ++i) {
            f.etat.echantillons[static_cast<std::size_t>(i)] = 1 + (i * 7) % 128;
        }
        f.Capture->click();
    };
    const auto newSettings = [](TForm1& f) {
        f.Button3->click();
        f.Button3->click();
        f.TrackBar4->setValue(300);
    };
    freeze(*form);
    form->tourDeBalayage();
    newSettings(*form);
    form->tourDeBalayage();

    TForm1 reference(port, {});
    freeze(reference);
    newSettings(reference);
    reference.tourDeBalayage();
    reference.tourDeBalayage();
    EXPECT_EQ(form->etat.calibre, 3);
    EXPECT_TRUE(std::equal(form->Image1->canvas().bits(), form->Image1->canvas().bits() + 378 * 378,
                           reference.Image1->canvas().bits()));
}

TEST_F(FrontPanel, VoltsPerDivisionStaysWithinOneToTen)
{
    for (int press = 0; press < 12; ++press) {
        form->Button3->click();
    }
    EXPECT_EQ(form->etat.calibre, 10);
    EXPECT_EQ(form->Panel4->text(), "10");
    for (int press = 0; press < 12; ++press) {
        form->Button4->click();
    }
    EXPECT_EQ(form->etat.calibre, 1);
    EXPECT_EQ(form->Panel4->text(), "1");
}

TEST_F(FrontPanel, PositionSliderMovesTheZeroLineByHalfPixels)
{
    for (const auto& [position, zero, shown] : std::vector<std::tuple<int, int, QString>>{
             {1, 95, "94"}, {188, 188, "1"}, {190, 189, "0"}, {378, 283, "-94"}, {189, 189, "0"}}) {
        form->TrackBar4->setValue(position);
        EXPECT_EQ(form->etat.positionZero, zero) << position;
        EXPECT_EQ(form->Panel6->text(), shown) << position;
    }
    form->TrackBar4->setValue(1);
    form->SpeedButton4->click();
    EXPECT_EQ(form->TrackBar4->value(), 189);
    EXPECT_EQ(form->etat.positionZero, 189);
    EXPECT_EQ(form->Panel6->text(), "0");
}

// The slider's minimum stands at the top: moving its thumb up, with the mouse or the Up key, moves
// the zero line up and makes Panel6 positive; the next sweep draws the trace higher.
TEST_F(FrontPanel, PositionThumbMovedUpRaisesTheZeroLineAndTheTrace)
{
    struct Move {
        const char* name;
        std::function<void(QSlider*)> act;
    };
    const Move moves[] = {
        {"thumb dragged up",
         [](QSlider* slider) {
             const QPoint thumb = testing::sliderThumb(slider).center();
             testing::dragThroughTheWindow(slider, thumb, thumb - QPoint(0, 20));
         }},
        {"click on the groove above the thumb",
         [](QSlider* slider) {
             const QRect thumb = testing::sliderThumb(slider);
             testing::clickThroughTheWindow(slider, Qt::LeftButton,
                                            {thumb.center().x(), thumb.top() - 10});
         }},
        {"Up key", [](QSlider* slider) { QTest::keyClick(slider, Qt::Key_Up); }},
    };
    ASSERT_TRUE(testing::showWithTheLoopEnded(*form));
    form->etat.echantillons.fill(1); // one row above the zero line
    form->Capture->click();
    for (const Move& move : moves) {
        SCOPED_TRACE(move.name);
        form->SpeedButton4->click();
        form->tourDeBalayage();
        ASSERT_EQ(traceRows(50), std::vector<int>{188});
        move.act(form->TrackBar4);
        form->tourDeBalayage();
        const int raised = form->Panel6->text().toInt();
        EXPECT_GT(raised, 0) << "Panel6 shows " << form->Panel6->text().toStdString();
        EXPECT_EQ(traceRows(50), std::vector<int>{188 - raised});
    }
}

// From the start row (2 ms per division), "+" goes faster and "-" slower, one row a press, and
// each end holds. Every row shows its step on Panel3, spreads the samples by its zoom, and times
// T1, three divisions from the left at column 114, with its milliseconds per division.
TEST_F(FrontPanel, TimeBaseButtonsStepThroughTheSixRowsAndStopAtTheEnds)
{
    QPushButton* faster = form->Button1;
    QPushButton* slower = form->Button2;
    const std::vector<std::tuple<QPushButton*, QString, int, QString>> walk{
        {faster, "1", 2, "T1 = 3"},       {faster, "0,5", 4, "T1 = 1,5"},
        {faster, "0,25", 8, "T1 = 0,75"}, {faster, "0,25", 8, "T1 = 0,75"},
        {slower, "0,5", 4, "T1 = 1,5"},   {slower, "1", 2, "T1 = 3"},
        {slower, "2", 1, "T1 = 6"},       {slower, "4", 2, "T1 = 12"},
        {slower, "8", 4, "T1 = 24"},      {slower, "8", 4, "T1 = 24"},
    };
    int press = 0;
    for (const auto& [button, shown, zoom, t1] : walk) {
        SCOPED_TRACE("press " + std::to_string(++press) + ": " + shown.toStdString());
        button->click();
        EXPECT_EQ(form->Panel3->text(), shown);
        EXPECT_EQ(form->etat.zoom, zoom);
        EXPECT_EQ(panel(0), t1);
    }
    EXPECT_EQ(panel(3), "F = 31 Hz ");
}

TEST_F(FrontPanel, TimeBasePressAtItsEndStillRedrawsTheScreen)
{
    for (int press = 0; press < 2; ++press) {
        form->Button2->click();
    }
    form->Image1->canvas().setPixel(10, 10, kRed);
    form->Button2->click();
    EXPECT_EQ(screen(10, 10), kBackground);
}

// Clicks on the shown window, as the window system delivers them: the pixel under the pointer
// gives the column, the button the cursor.
TEST_F(FrontPanel, ClickOnTheScreenMovesACursorAndRedraws)
{
    ASSERT_TRUE(testing::showWithTheLoopEnded(*form));
    testing::clickThroughTheWindow(form->Image1, Qt::LeftButton, {100, 300});
    testing::clickThroughTheWindow(form->Image1, Qt::RightButton, {50, 20});
    EXPECT_EQ(form->etat.curseurT1, 100);
    EXPECT_EQ(form->etat.curseurT2, 50);
    EXPECT_EQ(panel(0), "T1 = 5,26");
    EXPECT_EQ(panel(1), "T2 = 2,63");
    EXPECT_EQ(panel(2), "T2 - T1 =  -2,63 mS");
    EXPECT_EQ(panel(3), "F = -380 Hz ");
    EXPECT_EQ(screen(100, 1), kRed);
    EXPECT_EQ(screen(50, 1), kYellow);
    EXPECT_EQ(screen(114, 1), kGraticule) << "the old T1 column is plain graticule again";
    testing::clickThroughTheWindow(form->Image1, Qt::MiddleButton, {200, 20});
    EXPECT_EQ(form->etat.curseurT1, 100);
    EXPECT_EQ(form->etat.curseurT2, 50);
    EXPECT_EQ(panel(3), "F = -380 Hz ");
}

TEST_F(FrontPanel, EqualCursorsShowNoFrequencyAndStillRedraw)
{
    QTest::mouseClick(form->Image1, Qt::LeftButton, {}, QPoint(266, 0));
    EXPECT_EQ(panel(0), "T1 = 14");
    EXPECT_EQ(panel(1), "T2 = 14");
    EXPECT_EQ(panel(2), "T2 - T1 =  0 mS");
    EXPECT_EQ(panel(3), "F = ---- Hz ");
    EXPECT_EQ(screen(114, 1), kGraticule) << "T1's line left its old column";
    EXPECT_EQ(screen(266, 1), kYellow) << "only T2's dotted line shows in the shared column";
    form->Button1->click();
    EXPECT_EQ(form->Panel3->text(), "1");
    EXPECT_EQ(panel(0), "T1 = 7");
    EXPECT_EQ(panel(3), "F = ---- Hz ");
    EXPECT_TRUE(errorBoxes.empty());
}

// Each event of a level drag, and the keys after it, in turn: what the level, the slider, the
// marker on the strip and the level readout show after it. The marker follows the pointer itself,
// also below the level-0 row where the slider stops at 0: at row 196 the level is -1, whose own
// row would be 195. Panel8 waits for the next search.
TEST_F(FrontPanel, EachEventOfAStripDragLeavesTheLevelTheSliderAndTheMarkerInTurn)
{
    struct Step {
        const char* what;
        std::function<void()> act;
        int level;
        int slider;
        bool dragging;
        int markerRow; // where the marker's tip stands; -1 while none has been drawn
        QString readout;
    };
    const auto noMove = [&](int y) {
        stripEvent(QEvent::MouseMove, Qt::NoButton, Qt::NoButton, y);
    };
    const std::vector<Step> steps{
        {"a move over the strip before any press", [&] { noMove(50); }, 0, 0, false, -1, "0"},
        {"a left press at row 100",
         [&] { stripEvent(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, 100); }, 0, 0,
         true, -1, "0"},
        {"a move to row 97",
         [&] { stripEvent(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, 97); }, 64, 64, true, 97,
         "0"},
        {"a move to row 196, below the level-0 row",
         [&] { stripEvent(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, 196); }, -1, 0, true,
         196, "0"},
        {"the release",
         [&] { stripEvent(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, 196); }, -1, 0,
         false, 196, "0"},
        {"a move to row 150 after the release", [&] { noMove(150); }, -1, 0, false, 196, "0"},
        // The press gave the slider the focus: its keys move it, and it searches and redraws.
        {"Page Up on the slider the press focused",
         [&] { QTest::keyClick(form->focusWidget(), Qt::Key_PageUp); }, 10, 10, false,
         ((128 - 10) * 194) / 128, "0,40"},
    };
    const Canvas& strip = form->PaintBox1->canvas();
    int lastMarker = -1;
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        step.act();
        EXPECT_EQ(form->etat.niveauSynchro, step.level);
        EXPECT_EQ(form->TrackBar5->value(), step.slider);
        EXPECT_EQ(form->etat.glisseNiveau, step.dragging);
        EXPECT_EQ(form->Panel8->text(), step.readout);
        if (step.markerRow >= 0) {
            EXPECT_EQ(strip.pixel(7, step.markerRow), kLime) << "the marker's tip";
        }
        for (const int row : {50, 100, 150}) {
            EXPECT_NE(strip.pixel(7, row), kLime) << "a marker at row " << row;
        }
        if (lastMarker >= 0 && lastMarker != step.markerRow) {
            EXPECT_EQ(strip.pixel(7, lastMarker), kBlack) << "the last marker is cleared";
        }
        lastMarker = step.markerRow;
    }
    EXPECT_EQ(form->focusWidget(), form->TrackBar5);
}

// Each control driven by the user to its ends and beyond: it stops there, and what it sets and
// shows are the values at that end.
TEST_F(FrontPanel, EachControlDrivenToItsEndsStopsThereAndShowsItsLimit)
{
    const auto key = [](QWidget* widget, Qt::Key k, int times = 1) {
        for (int press = 0; press < times; ++press) {
            QTest::keyClick(widget, k);
        }
    };
    struct End {
        const char* what;
        std::function<void(TForm1&)> drive;
        std::function<void(const TForm1&)> check;
    };
    const std::vector<End> ends{
        // Its minimum stands at the top, where the Up key and Page Up take it.
        {"Position slider to the top",
         [&](TForm1& f) {
             key(f.TrackBar4, Qt::Key_PageUp, 40);
             key(f.TrackBar4, Qt::Key_Up);
         },
         [](const TForm1& f) {
             EXPECT_EQ(f.TrackBar4->value(), 1);
             EXPECT_EQ(f.etat.positionZero, 95);
             EXPECT_EQ(f.Panel6->text(), "94");
         }},
        {"Position slider to the bottom",
         [&](TForm1& f) {
             key(f.TrackBar4, Qt::Key_End);
             key(f.TrackBar4, Qt::Key_Down);
         },
         [](const TForm1& f) {
             EXPECT_EQ(f.TrackBar4->value(), 378);
             EXPECT_EQ(f.etat.positionZero, 283);
             EXPECT_EQ(f.Panel6->text(), "-94");
         }},
        {"Pause slider to its longest",
         [&](TForm1& f) {
             key(f.TrackBar1, Qt::Key_PageUp, 11);
             key(f.TrackBar1, Qt::Key_Right);
         },
         [](const TForm1& f) {
             EXPECT_EQ(f.TrackBar1->value(), 100);
             EXPECT_EQ(f.etat.periodeEch, 100);
             EXPECT_EQ(f.Panel7->text(), "1,00");
         }},
        {"Pause slider back to none",
         [&](TForm1& f) {
             key(f.TrackBar1, Qt::Key_Home);
             key(f.TrackBar1, Qt::Key_Left);
         },
         [](const TForm1& f) {
             EXPECT_EQ(f.TrackBar1->value(), 0);
             EXPECT_EQ(f.etat.periodeEch, 0);
             EXPECT_EQ(f.Panel7->text(), "0,00");
         }},
        {"Trigger slider to its highest level",
         [&](TForm1& f) {
             key(f.TrackBar5, Qt::Key_End);
             key(f.TrackBar5, Qt::Key_Right);
         },
         [](const TForm1& f) {
             EXPECT_EQ(f.etat.niveauSynchro, 128);
             EXPECT_EQ(f.Panel8->text(), "5,12");
             EXPECT_EQ(f.PaintBox1->canvas().pixel(7, 0), kLime) << "the marker at the top row";
         }},
        {"Trigger slider back to level 0",
         [&](TForm1& f) {
             key(f.TrackBar5, Qt::Key_PageDown, 13);
             key(f.TrackBar5, Qt::Key_Left);
         },
         [](const TForm1& f) {
             EXPECT_EQ(f.etat.niveauSynchro, 0);
             EXPECT_EQ(f.Panel8->text(), "0,00");
             EXPECT_EQ(f.PaintBox1->canvas().pixel(7, 194), kLime) << "the marker at row 194";
         }},
        // At 8 ms a division, T1 on the screen's first column and T2 on its last.
        {"Cursors to the screen's edges",
         [](TForm1& f) {
             f.Button2->click();
             f.Button2->click();
             QTest::mouseClick(f.Image1, Qt::LeftButton, {}, QPoint(0, 200));
             QTest::mouseClick(f.Image1, Qt::RightButton, {}, QPoint(377, 200));
         },
         [](const TForm1& f) {
             EXPECT_EQ(f.etat.curseurT1, 0);
             EXPECT_EQ(f.etat.curseurT2, 377);
             EXPECT_EQ(f.StatusBar1->panelText(0), "T1 = 0");
             EXPECT_EQ(f.StatusBar1->panelText(1), "T2 = 79,37");
             EXPECT_EQ(f.StatusBar1->panelText(2), "T2 - T1 =  79,37 mS");
             EXPECT_EQ(f.StatusBar1->panelText(3), "F = 13 Hz ");
         }},
    };
    for (const End& end : ends) {
        SCOPED_TRACE(end.what);
        end.drive(*form);
        end.check(*form);
    }
}

} // namespace
} // namespace torvane
