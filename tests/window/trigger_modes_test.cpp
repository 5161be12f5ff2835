// SPDX-License-Identifier: GPL-3.0-or-later
// The trigger's modes, rule and position on the real window, sweep by sweep, on a converter that
// plays the test's frames: Normal keeps the last frame that triggered and shows none before the
// first, Monocoup freezes on its frame and is armed again by Capture, Auto draws every frame as it
// always has, the trigger's mark at the top, the level to the middle and a forced frame.
#include "core/acquisition/time_base.h"
#include "core/display/screen.h"
#include "core/display/sweep.h"
#include "support/canvas_pixels.h"
#include "support/flat_frame.h"
#include "support/frame_port.h"
#include "support/french_settings.h"
#include "support/screen_redraw.h"
#include "support/window_system.h"
#include "widgets/readout_panel.h"
#include "widgets/screen_view.h"
#include "widgets/speed_button.h"
#include "widgets/status_bar.h"
#include "window/tform1.h"
#include "window/trigger_window.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::FramePort;
using testing::pixelsOf;

constexpr std::int32_t kLow = 20;
constexpr std::int32_t kHigh = 100;
// Halfway, at 2.40 V: crossed by the square, never by a flat frame.
constexpr std::int32_t kLevel = 60;

// A square between kLow and kHigh, `period` samples a period, falling at `fall` (below the
// period) and every period after.
FrameSamples squareFrame(int fall, int period = 400)
{
    FrameSamples frame{};
    for (int i = 0; i < kSamplesPerFrame; ++i) {
        const int phase = ((i - fall) % period + period) % period;
        frame[static_cast<std::size_t>(i)] = phase < period / 2 ? kLow : kHigh;
    }
    return frame;
}

bool holds(const SampleBuffer& buffer, const FrameSamples& frame)
{
    return std::equal(frame.begin(), frame.end(), buffer.begin());
}

class TriggerModes : public ::testing::Test {
public:
    TriggerModes()
    {
        form.TrackBar1->setValue(0); // no pause between frames
        form.TrackBar5->setValue(kLevel);
        // The main window stays hidden: shown, it would start its display loop, and the test
        // runs the sweeps itself.
        form.ouvreFenetreDeclenchement();
        window = form.fenetreDeclenchement();
    }

    void choose(QWidget* control) { testing::clickThroughTheWindow(control); }

    // The screen as a full redraw leaves it, with no trace on it.
    std::vector<Rgb> emptyScreen()
    {
        Canvas canvas(kScreenPx, kScreenPx);
        dessineFond(canvas, form.etat, form.curseursTension);
        return pixelsOf(canvas);
    }

    std::vector<Rgb> screen() const { return pixelsOf(form.Image1->canvas()); }
    QString panel4() const { return form.StatusBar1->panelText(4); }

protected:
    testing::FrenchSettings settings;
    FramePort port{testing::flatFrame(kHigh)};
    TForm1 form{port, {}};
    TriggerWindow* window = nullptr;
};

TEST_F(TriggerModes, NormalShowsNoTraceBeforeItsFirstTrigger)
{
    choose(window->Normal);
    for (int sweep = 0; sweep < 3; ++sweep) {
        form.tourDeBalayage();
    }
    EXPECT_EQ(screen(), emptyScreen()) << "a frame that does not trigger is not drawn";
    EXPECT_EQ(panel4(), " Attente ");
    EXPECT_EQ(window->etat(), EtatSynchro::Attente);
    EXPECT_EQ(window->EtatVoyant->text(), "En attente");

    // A click on the screen redraws it without the faint copy of a trace.
    QTest::mouseClick(form.Image1, Qt::LeftButton, {}, QPoint(100, 100));
    form.tourDeBalayage();
    EXPECT_EQ(screen(), emptyScreen());

    port.frame = squareFrame(300);
    form.tourDeBalayage();
    EXPECT_NE(screen(), emptyScreen());
    EXPECT_EQ(form.etat.debutTrace, 300);
    EXPECT_EQ(panel4(), " Lecture");
    EXPECT_EQ(window->etat(), EtatSynchro::Declenche);
    EXPECT_EQ(window->EtatVoyant->text(), QString::fromUtf8("Déclenché"));
}

// The frame kept stays through an unreachable level, a click on the screen, a change of time
// base and a pause, drawn with the settings of the moment.
TEST_F(TriggerModes, NormalKeepsTheLastTriggeredFrame)
{
    choose(window->Normal);
    const FrameSamples kept = squareFrame(300);
    port.frame = kept;
    form.tourDeBalayage();
    const std::vector<Rgb> drawn = screen();
    port.frame = testing::flatFrame(kHigh);
    form.tourDeBalayage();
    EXPECT_TRUE(holds(form.etat.echantillons, kept));
    EXPECT_EQ(screen(), drawn) << "the same frame drawn again at the same place";
    EXPECT_EQ(panel4(), " Attente ");

    form.TrackBar5->setValue(128);
    form.tourDeBalayage();
    EXPECT_TRUE(holds(form.etat.echantillons, kept));
    EXPECT_EQ(form.etat.debutTrace, 300) << "where it triggered, not searched out of place";
    EXPECT_EQ(screen(), drawn) << "the last trace, as it was";

    QTest::mouseClick(form.Image1, Qt::LeftButton, {}, QPoint(100, 100));
    form.tourDeBalayage();
    form.Button1->click();
    form.tourDeBalayage();
    EXPECT_TRUE(holds(form.etat.echantillons, kept));
    EXPECT_NE(screen(), emptyScreen());

    form.Capture->click();
    EXPECT_EQ(panel4(), " Pause ");
    form.tourDeBalayage();
    EXPECT_TRUE(holds(form.etat.echantillons, kept));
    EXPECT_NE(screen(), emptyScreen());
}

TEST_F(TriggerModes, MonocoupFreezesOnItsFrameAndCaptureArmsItAgain)
{
    choose(window->Monocoup);
    form.tourDeBalayage();
    EXPECT_FALSE(form.etat.pause);
    EXPECT_EQ(panel4(), " Attente ");

    const FrameSamples first = squareFrame(300);
    port.frame = first;
    form.tourDeBalayage();
    EXPECT_TRUE(form.etat.pause);
    EXPECT_EQ(panel4(), " Pause ");
    EXPECT_TRUE(form.Memorise->isEnabled());
    const long reads = port.reads;
    port.frame = squareFrame(350);
    form.tourDeBalayage();
    EXPECT_EQ(port.reads, reads) << "frozen, no frame is sampled";
    EXPECT_TRUE(holds(form.etat.echantillons, first));
    EXPECT_TRUE(std::equal(form.etat.trace.begin(), form.etat.trace.begin() + kTracePoints,
                           form.etat.traceMemoire.begin()))
        << "the frozen trace is the memorised one";

    form.Capture->click();
    EXPECT_EQ(panel4(), " Mesure ");
    EXPECT_FALSE(form.Memorise->isEnabled());
    form.tourDeBalayage();
    EXPECT_TRUE(form.etat.pause) << "the next triggered frame freezes again";
    EXPECT_TRUE(holds(form.etat.echantillons, squareFrame(350)));

    // Armed and waiting, Capture freezes at once, as in Auto.
    form.Capture->click();
    port.frame = testing::flatFrame(kHigh);
    form.tourDeBalayage();
    EXPECT_EQ(panel4(), " Attente ");
    form.Capture->click();
    EXPECT_TRUE(form.etat.pause);
    EXPECT_EQ(panel4(), " Pause ");
}

// Leaving Auto, the frame on screen stays where it triggered; between Normal and Monocoup the
// frame kept stays, whatever the level now set.
TEST_F(TriggerModes, AChangeOfModeKeepsTheFrameItCouldHaveDrawn)
{
    port.frame = squareFrame(300);
    form.tourDeBalayage();
    choose(window->Normal);
    form.tourDeBalayage();
    EXPECT_NE(screen(), emptyScreen());
    form.TrackBar5->setValue(128);
    choose(window->Monocoup);
    form.tourDeBalayage();
    EXPECT_NE(screen(), emptyScreen()) << "the frame Normal kept";
    EXPECT_TRUE(holds(form.etat.echantillons, squareFrame(300)));

    // The live trace's colour over the background, where its not-XOR pen draws it.
    const auto liveTrace = [&] {
        return testing::pixelsOfColour(form.Image1->canvas(), rgb(252, 251, 253));
    };
    choose(window->Auto);
    port.frame = testing::flatFrame(kHigh);
    form.tourDeBalayage();
    EXPECT_GT(liveTrace(), 0);
    choose(window->Normal);
    EXPECT_EQ(liveTrace(), 0) << "Auto's frame, which did not trigger, goes at once";
    form.tourDeBalayage();
    EXPECT_EQ(liveTrace(), 0);
}

TEST_F(TriggerModes, ForcerDrawsTheNextFrameInEveryMode)
{
    for (QWidget* mode : {window->Auto, window->Normal, window->Monocoup}) {
        SCOPED_TRACE(mode->objectName().toStdString());
        choose(mode);
        port.frame = testing::flatFrame(kHigh);
        form.tourDeBalayage();
        form.etat.echantillons.fill(0);
        choose(window->Forcer);
        form.tourDeBalayage();
        EXPECT_TRUE(holds(form.etat.echantillons, port.frame));
        EXPECT_EQ(form.etat.debutTrace, kTriggerWindow) << "drawn as an untriggered frame";
        EXPECT_NE(panel4(), " Attente ");
        if (form.etat.pause) {
            form.Capture->click();
        }
        // Only the next frame: the one after waits again.
        port.frame = testing::flatFrame(kLow);
        form.tourDeBalayage();
        EXPECT_EQ(holds(form.etat.echantillons, port.frame), mode == window->Auto);
    }
}

// At the defaults with the exact rule the window draws every frame as the classic program did:
// from the first sample equal to the level on the falling edge, or from 1400.
TEST_F(TriggerModes, AutoWithTheExactRuleDrawsAsBefore)
{
    choose(window->EgaliteStricte);
    form.TrackBar5->setValue(kLevel);
    auto expected = std::make_unique<ScopeState>(form.etat);
    Canvas canvas(kScreenPx, kScreenPx);
    expected->trace.fill(0);
    form.etat.trace.fill(0);
    dessineFond(canvas, *expected);
    testing::redrawScreen(form);
    // A ramp down by one step a sample meets 60 exactly; the square jumps over it.
    FrameSamples ramp{};
    for (int i = 0; i < kSamplesPerFrame; ++i) {
        ramp[static_cast<std::size_t>(i)] = 128 - i % 128;
    }
    for (const FrameSamples& frame : {ramp, squareFrame(300), testing::flatFrame(kHigh)}) {
        port.frame = frame;
        form.tourDeBalayage();
        std::copy(frame.begin(), frame.end(), expected->echantillons.begin());
        std::int32_t start = kTriggerWindow;
        for (std::int32_t i = 1; i < kTriggerWindow; ++i) {
            const auto at = static_cast<std::size_t>(i);
            if (frame[at] == kLevel && frame[at] < frame[at - 1]) {
                start = i;
                break;
            }
        }
        expected->debutTrace = start;
        dessineTrace(canvas, *expected);
        EXPECT_EQ(form.etat.debutTrace, start);
        EXPECT_EQ(screen(), pixelsOf(canvas));
    }
}

// The mark's tip on the trigger sample's column at every time base, and the sample drawn there.
TEST_F(TriggerModes, TheMarkAtTheTopShowsTheTriggersColumn)
{
    const auto markTip = [&](int column) {
        const Canvas& canvas = form.Image1->canvas();
        return canvas.pixel(column, 3) == kLime && canvas.pixel(column - 1, 3) != kLime &&
               canvas.pixel(column - 3, 0) == kLime && canvas.pixel(column + 3, 0) == kLime &&
               canvas.pixel(column + 4, 0) != kLime;
    };
    const auto limeAtTheTop = [&] {
        int count = 0;
        for (int row = 0; row < 4; ++row) {
            count += testing::pixelsOnRow(form.Image1->canvas(), row, kLime);
        }
        return count;
    };
    // The first sweep paints the top row with the rows `trace` starts with, before the mark.
    form.tourDeBalayage();
    EXPECT_EQ(limeAtTheTop(), 0) << "no mark at 0 %";
    window->Position->setValue(50);
    port.frame = squareFrame(300, 800);
    struct Base {
        std::int32_t baseTemps;
        int column; // 50 % of 378 is 189, on a sample's column where samples spread
    };
    const Base bases[] = {{1, 189}, {2, 189}, {3, 189}, {4, 188}, {5, 188}, {6, 184}};
    for (const Base& base : bases) {
        SCOPED_TRACE(base.baseTemps);
        while (form.etat.baseTemps < base.baseTemps) {
            form.Button1->click();
        }
        while (form.etat.baseTemps > base.baseTemps) {
            form.Button2->click();
        }
        form.tourDeBalayage();
        EXPECT_TRUE(markTip(base.column));
        EXPECT_EQ(limeAtTheTop(), 7 + 5 + 3 + 1);
        // The trigger sample, a fall across the level, lies that many samples into the trace.
        const std::int32_t before = echantillonsAvant(50, base.baseTemps);
        const auto trigger = static_cast<std::size_t>(form.etat.debutTrace + before);
        EXPECT_GT(form.etat.echantillons[trigger - 1], kLevel);
        EXPECT_LE(form.etat.echantillons[trigger], kLevel);
    }
    window->Position->setValue(0);
    EXPECT_EQ(limeAtTheTop(), 0) << "the mark goes with the position back to 0 %";
}

TEST_F(TriggerModes, NiveauAuMilieuSetsTheLevelHalfwayThroughTheFrame)
{
    port.frame = squareFrame(300);
    form.tourDeBalayage();
    form.TrackBar5->setValue(10);
    choose(window->NiveauAuMilieu);
    EXPECT_EQ(form.TrackBar5->value(), (kLow + kHigh) / 2);
    EXPECT_EQ(form.etat.niveauSynchro, (kLow + kHigh) / 2);
    EXPECT_EQ(form.Panel8->text(), "2,40");
    EXPECT_EQ(form.etat.debutTrace, 300) << "searched at once, as a move of the slider is";
}

} // namespace
} // namespace torvane
