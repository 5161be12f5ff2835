// SPDX-License-Identifier: GPL-3.0-or-later
// The measurement window on the real main window, its display loop running on the simulated
// converter's 250 Hz sine, timed on a virtual clock so that the machine's load changes no value:
// opened and closed by every means, its values, the trace under the time cursors, and the voltage
// cursors drawn and set by Shift+click.
#include "core/acquisition/trigger.h"
#include "core/acquisition/virtual_clock.h"
#include "core/display/trace_mapping.h"
#include "core/display/voltage_cursors.h"
#include "core/measure/frame_measures.h"
#include "core/measure/measures_window_texts.h"
#include "ports/simulated_converter.h"
#include "support/bounded_run.h"
#include "support/canvas_pixels.h"
#include "support/french_settings.h"
#include "support/scripted_run.h"
#include "support/window_system.h"
#include "widgets/clickable_panel.h"
#include "widgets/readout_panel.h"
#include "widgets/screen_view.h"
#include "widgets/speed_button.h"
#include "window/measures_window.h"
#include "window/tform1.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QApplication>
#include <QTimer>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using Clock = std::chrono::steady_clock;
using testing::keyTo;
using testing::pixelsOf;
using testing::runSteps;
using testing::Step;

// A click on a check box's own box.
void clickTheBox(QWidget* box)
{
    // The box sits at the left end of the widget with its label after it, so the click lands 6
    // pixels in, at half height, instead of at a point that depends on the label's width.
    testing::clickThroughTheWindow(box, Qt::LeftButton, {6, box->height() / 2});
}

// A step that waits for `span` from its first call on.
Step pause(std::chrono::milliseconds span)
{
    // The deadline is shared, so copies of the step's function all see the same one. It stays
    // empty until the first call, because the whole list of steps is built before the first of
    // them runs and a deadline set here would count the earlier steps too.
    auto until = std::make_shared<std::optional<Clock::time_point>>();
    return {"a pause", [until, span] {
                if (!*until) {
                    *until = Clock::now() + span;
                }
                // This is real time on the steady clock, not the converter's virtual time, so the
                // pause leaves the window system and the display loop time to work whatever the
                // virtual clock says.
                return Clock::now() >= **until;
            }};
}

double numberIn(const QString& text)
{
    QString digits = text.section(' ', 0, 0);
    digits.replace(',', '.');
    return digits.toDouble();
}

// GoogleTest builds a new fixture for each test, so options changed in one do not reach the next.
// The forms are locals of the test bodies and refer to a converter declared before them, so they
// are destroyed before it.
class MeasuresWindowTest : public ::testing::Test {
protected:
    // Declared first, so it is built before the converter and the form and destroyed after them.
    // The expected texts below are written with a decimal comma.
    testing::FrenchSettings settings;
    SimulatedConverter converter{SignalSettings{}, kDefaultAccessTime,
                                 std::make_unique<VirtualClock>()};
    WindowOptions options;
};

TEST_F(MeasuresWindowTest, ShowsTheSinesMeasuresAndTheTraceUnderTheCursors)
{
    // The steps are lambdas that capture by reference, so what one step leaves for a later one, or
    // for the checks after the run, is declared here and outlives the whole run.
    TForm1 form(converter, options);
    std::vector<Rgb> screenBefore;
    QImage mainBefore;
    MeasuresWindow* window = nullptr;
    // The level found by the search below, empty until then, followed by the start the trace
    // should take at that level once the edge has been switched.
    std::optional<std::int32_t> niveauDesDeuxFronts;
    std::int32_t debutApresFront = 0;
    // The voltage of the sample the trace draws in the column, as the window writes it.
    const auto volts = [&](int column) {
        // The mapping is rebuilt from the current state at each call, so the same lambda gives the
        // right sample before and after the trigger moves the trace. A sample level is worth 0.04
        // V: level 114 is 4.56 V.
        return form.etat.echantillons[TraceMapping(form.etat).sampleInColumn(column)] * 0.04;
    };
    const NumberFormat french{",", "\u00A0"};
    const int status = runSteps(
        form,
        {
            {"the first frames", [&] { return form.etat.echantillons[0] != 0; }},
            pause(std::chrono::milliseconds(400)),
            {"Capture",
             [&] {
                 testing::clickThroughTheWindow(form.Capture);
                 return form.etat.pause;
             }},
            pause(std::chrono::milliseconds(200)),
            {"the frozen screen",
             [&] {
                 // Both pictures are taken with the sweep frozen and before the measurement window
                 // exists, so any later difference comes from opening it and not from a moving
                 // trace.
                 screenBefore = pixelsOf(form.Image1->canvas());
                 mainBefore = testing::shownWindow(&form);
                 return true;
             }},
            {"Ctrl+M",
             [&] {
                 keyTo(form, Qt::Key_M, Qt::ControlModifier);
                 window = form.fenetreMesures();
                 return window != nullptr && window->isVisible();
             }},
            pause(std::chrono::milliseconds(200)),
            {"the measures of the frozen sine",
             [&] {
                 EXPECT_EQ(window->windowTitle(), "Mesures");
                 EXPECT_FALSE(window->isModal());
                 // The sine's extremes are levels 114 and 14: 114 * 0.04 = 4.56 V and 14 * 0.04 =
                 // 0.56 V, which are 100 levels or 4.00 V apart.
                 EXPECT_EQ(window->Vmax->text(), "4,56 V");
                 EXPECT_EQ(window->Vmin->text(), "0,56 V");
                 EXPECT_EQ(window->Vcc->text(), "4,00 V");
                 // Free-running on the virtual clock, each sample takes its 26 accesses of
                 // 1.5 µs: the sine on an even grid, whatever the machine's load. Which frame
                 // the click froze sets only the sine's phase in it.
                 EXPECT_EQ(window->Echantillon->text(), QString::fromUtf8("39,00 µs mesurés"));
                 // The expected values are computed again from the same frozen samples at 39 µs
                 // each, then compared with the window's texts. The checks against fixed numbers
                 // that follow catch an error that both computations would share.
                 const FrameMeasures frame =
                     mesureTrame(Frame(form.etat.echantillons.data(), kSamplesPerFrame), 39.0);
                 EXPECT_EQ(window->Vmoy->text().toStdString(), voltsText(frame.vmoyV, french));
                 EXPECT_EQ(window->Veff->text().toStdString(), voltsText(frame.veffV, french));
                 EXPECT_NEAR(frame.vmoyV, 2.56, 0.01);
                 // For a sine of 2 V amplitude around 2.56 V, the effective value with its DC part
                 // is sqrt(2.56² + 2²/2) = 2.92 V.
                 EXPECT_NEAR(frame.veffV, 2.92, 0.01);
                 // The window rounds to one decimal, so its text may differ from the computed
                 // value by half of the last digit, 0.05. A missing measure counts as 0 here, and
                 // the check against 250 Hz then fails.
                 EXPECT_NEAR(numberIn(window->Frequence->text()), frame.frequenceHz.value_or(0),
                             0.05);
                 EXPECT_NEAR(numberIn(window->Frequence->text()), 250.0, 0.1);
                 EXPECT_TRUE(window->Frequence->text().endsWith(" Hz"));
                 // The same half digit for a text with three decimals: 0.0005 ms around the 4 ms
                 // period.
                 EXPECT_NEAR(numberIn(window->Periode->text()), frame.periodeMs.value_or(0), 5e-4);
                 EXPECT_TRUE(window->Periode->text().endsWith(" ms"));
                 EXPECT_NEAR(numberIn(window->RapportCyclique->text()),
                             frame.rapportCycliquePct.value_or(0), 0.05);
                 EXPECT_NEAR(numberIn(window->RapportCyclique->text()), 50.0, 0.2);
                 EXPECT_TRUE(window->RapportCyclique->text().endsWith(" %"));
                 // Clear of the main window, even on the offscreen screen, too small for both.
                 EXPECT_FALSE(window->frameGeometry().intersects(form.frameGeometry()));
                 return true;
             }},
            {"the screen as it was, the cursors hidden",
             [&] {
                 // Opening the window must leave the main window untouched pixel for pixel, on the
                 // canvas and around it, as long as no cursor has been placed.
                 EXPECT_EQ(pixelsOf(form.Image1->canvas()), screenBefore);
                 EXPECT_EQ(testing::shownWindow(&form), mainBefore);
                 return true;
             }},
            {"clicks for T1 and T2",
             [&] {
                 // The left button places T1 and the right button T2, each at the clicked column.
                 // The rows 40 and 300 play no part in what is expected.
                 testing::clickThroughTheWindow(form.Image1, Qt::LeftButton, {100, 40});
                 testing::clickThroughTheWindow(form.Image1, Qt::RightButton, {250, 300});
                 return form.etat.curseurT1 == 100 && form.etat.curseurT2 == 250;
             }},
            {"the trace under each cursor",
             [&] {
                 EXPECT_EQ(window->VT1->text().toStdString(), voltsText(volts(100), french));
                 EXPECT_EQ(window->VT2->text().toStdString(), voltsText(volts(250), french));
                 // The difference is signed, T2 minus T1, and is taken before rounding. Samples
                 // are multiples of 0.04 V, so two decimals lose nothing.
                 EXPECT_EQ(window->DeltaV->text().toStdString(),
                           voltsText(volts(250) - volts(100), french));
                 return true;
             }},
            {"a level the frozen frame crosses both ways, at different samples",
             [&] {
                 // Levels 40 to 90 are 1.60 V to 3.60 V, well inside the sine's swing of 14 to
                 // 114. The search stops at the first level that serves.
                 for (std::int32_t niveau = 40; niveau <= 90 && !niveauDesDeuxFronts; ++niveau) {
                     // Runs the trigger's own search on the frozen samples, so the test predicts
                     // the start the program should find instead of assuming one.
                     const auto debut = [&](Front front) {
                         return chercheDebutTrace(form.etat.echantillons, niveau, {.front = front},
                                                  form.etat.baseTemps)
                             .debutTrace;
                     };
                     const std::int32_t montant = debut(Front::Montant);
                     const std::int32_t descendant = debut(Front::Descendant);
                     // A result equal to kTriggerWindow is set aside as no crossing. The two
                     // starts must also differ, or switching the edge would leave the trace in
                     // place and the later step could not tell that anything had happened.
                     if (montant != kTriggerWindow && descendant != kTriggerWindow &&
                         montant != descendant) {
                         niveauDesDeuxFronts = niveau;
                         // The start expected after the switch is that of the edge not selected
                         // now, whichever one the form is set to.
                         debutApresFront = debut(basculeFront(form.synchro.front));
                     }
                 }
                 // ASSERT_TRUE would not compile in a lambda that returns bool, so a failed search
                 // is recorded here and the run goes on with level 64, 2.56 V, the middle of the
                 // sine.
                 EXPECT_TRUE(niveauDesDeuxFronts.has_value());
                 form.TrackBar5->setValue(niveauDesDeuxFronts.value_or(64));
                 return true;
             }},
            // The edge changes no value by itself: the next frozen sweep's trigger moves the
            // trace's start, and with it what lies under the cursors.
            {"the other edge, while frozen",
             [&] {
                 testing::clickThroughTheWindow(form.Panel9);
                 return true;
             }},
            {"the trace's new start", [&] { return form.etat.debutTrace == debutApresFront; }},
            pause(std::chrono::milliseconds(200)),
            {"the trace under each cursor from there",
             [&] {
                 // The cursors are still in columns 100 and 250, but volts() now reads the samples
                 // from the new start, so texts left over from the old start would differ wherever
                 // the voltage did.
                 EXPECT_EQ(window->VT1->text().toStdString(), voltsText(volts(100), french));
                 EXPECT_EQ(window->VT2->text().toStdString(), voltsText(volts(250), french));
                 return true;
             }},
        });
    EXPECT_EQ(status, 0);
    // The window was left open by the steps, so it must have closed with the main one. The null
    // test keeps this line valid if the run stopped before the window was fetched.
    EXPECT_FALSE(window != nullptr && window->isVisible());
}

// The voltage cursors: drawn across the screen once checked, set by Shift+click at the clicked
// row's level, kept at their voltage when the scale changes, gone again once unchecked.
TEST_F(MeasuresWindowTest, VoltageCursorsDrawnAndSetByShiftClick)
{
    // A DC input of 2.56 V, whose trace runs along row 91, clear of every cursor row below.
    SimulatedConverter dc{SignalSettings{.waveform = Waveform::Dc}, kDefaultAccessTime,
                          std::make_unique<VirtualClock>()};
    // This form reads the DC converter above; the fixture's sine converter is not used in this
    // test.
    TForm1 form(dc, options);
    MeasuresWindow* window = nullptr;
    // Counting one colour on one row tells a drawn line from none, and a whole line from one
    // partly covered.
    const auto v1Pixels = [&](int row) {
        return testing::pixelsOnRow(form.Image1->canvas(), row, kCursorV1Colour);
    };
    const auto v2Pixels = [&](int row) {
        return testing::pixelsOnRow(form.Image1->canvas(), row, kCursorV2Colour);
    };
    // Dashes of 8 in 12 and dots of 1 in 3 across the 378 columns.
    constexpr int kV1Pixels = 31 * 8 + 6;
    // The 378 columns hold 31 whole periods of 12 and 6 columns more, all inside the next dash,
    // hence 31 * 8 + 6 = 254 pixels. For the dots they hold 378 / 3 = 126 periods of one pixel
    // each.
    constexpr int kV2Pixels = 126;
    const int t1Before = 114;
    const int v1Row = 151; // 1.00 V at 1 V a division, position 189
    const int v2Row = 36;  // 4.00 V
    const int status = runSteps(
        form,
        {
            {"Ctrl+M",
             [&] {
                 keyTo(form, Qt::Key_M, Qt::ControlModifier);
                 window = form.fenetreMesures();
                 return window != nullptr && window->isVisible();
             }},
            {"no cursor line while unchecked",
             [&] {
                 // These are the rows where the lines will appear at their starting levels, so the
                 // later counts can come only from checking the box.
                 EXPECT_EQ(v1Pixels(v1Row), 0);
                 EXPECT_EQ(v2Pixels(v2Row), 0);
                 return true;
             }},
            {"the box checked",
             [&] {
                 clickTheBox(window->CurseursTension);
                 return form.curseursTension.shown;
             }},
            pause(std::chrono::milliseconds(200)),
            {"both lines at 1 V and 4 V",
             [&] {
                 // The counts are exact, so nothing may be drawn over the lines; the DC trace on
                 // its own row keeps clear of them.
                 EXPECT_EQ(v1Pixels(v1Row), kV1Pixels);
                 EXPECT_EQ(v2Pixels(v2Row), kV2Pixels);
                 EXPECT_EQ(window->DeltaV12->text(), "3,00 V");
                 return true;
             }},
            {"Shift+left click on row 100",
             [&] {
                 testing::clickThroughTheWindow(form.Image1, Qt::LeftButton, {300, 100},
                                                Qt::ShiftModifier);
                 // V1 starts at level 25, 1.00 V. The step is done once the click has moved it
                 // from there.
                 return form.curseursTension.niveauV1 != 25;
             }},
            {"V1 at the row's level, T1 where it was",
             [&] {
                 const std::int32_t niveau = niveauDeLaLigne(100, form.etat);
                 EXPECT_EQ(form.curseursTension.niveauV1, niveau);
                 EXPECT_DOUBLE_EQ(window->V1->value(), niveau * 0.04);
                 // The click was in column 300, so a T1 still in column 114 shows that Shift
                 // turned the click into a voltage setting.
                 EXPECT_EQ(form.etat.curseurT1, t1Before);
                 // The row is computed back from the level and not taken as 100: 25 levels cover
                 // 38 rows here, so neighbouring rows can share a level and the line may not fall
                 // exactly on the clicked one.
                 EXPECT_EQ(v1Pixels(ligneDuNiveauTension(niveau, form.etat)), kV1Pixels);
                 // The old row must be empty again: the line has moved, not been drawn a second
                 // time.
                 EXPECT_EQ(v1Pixels(v1Row), 0);
                 return true;
             }},
            {"Shift+right click on row 300",
             [&] {
                 testing::clickThroughTheWindow(form.Image1, Qt::RightButton, {20, 300},
                                                Qt::ShiftModifier);
                 return form.curseursTension.niveauV2 != 100;
             }},
            {"V2 at that row's level",
             [&] {
                 EXPECT_EQ(form.curseursTension.niveauV2, niveauDeLaLigne(300, form.etat));
                 // T2 keeps its column although the click was in column 20.
                 EXPECT_EQ(form.etat.curseurT2, 266);
                 return true;
             }},
            {"a level typed in the window",
             [&] {
                 // 2.0 V at 0.04 V a level is level 50, the value used for V2 from here on.
                 window->V2->setValue(2.0);
                 return form.curseursTension.niveauV2 == 50;
             }},
            {"\"+\" of Volts / Div",
             [&] {
                 testing::clickThroughTheWindow(form.Button3);
                 return form.etat.calibre == 2;
             }},
            {"the lines moved with the trace",
             [&] {
                 EXPECT_EQ(v2Pixels(ligneDuNiveauTension(50, form.etat)), kV2Pixels);
                 // Level 50 stood 76 rows above row 189 at the first scale. At the next one the
                 // same voltage takes half the height, 38 rows, which puts it on row 151.
                 EXPECT_EQ(ligneDuNiveauTension(50, form.etat), 189 - 76 / 2);
                 return true;
             }},
            {"a click without Shift",
             [&] {
                 // With the voltage cursors still shown, a plain click must go on moving T1: it is
                 // Shift that makes the difference, not the checked box alone.
                 testing::clickThroughTheWindow(form.Image1, Qt::LeftButton, {57, 200});
                 return form.etat.curseurT1 == 57;
             }},
            {"the box unchecked",
             [&] {
                 clickTheBox(window->CurseursTension);
                 return !form.curseursTension.shown;
             }},
            pause(std::chrono::milliseconds(100)),
            {"no line left",
             [&] {
                 // The scale has changed since the lines were first drawn, so their rows are
                 // computed again from the current levels; the first rows would prove nothing.
                 EXPECT_EQ(v1Pixels(ligneDuNiveauTension(form.curseursTension.niveauV1, form.etat)),
                           0);
                 EXPECT_EQ(v2Pixels(ligneDuNiveauTension(50, form.etat)), 0);
                 return true;
             }},
            {"Shift+click with the cursors hidden moves T1",
             [&] {
                 // The same Shift+click as before, but with nothing to set: it must act as a plain
                 // click and move T1 to its column.
                 testing::clickThroughTheWindow(form.Image1, Qt::LeftButton, {80, 100},
                                                Qt::ShiftModifier);
                 return form.etat.curseurT1 == 80;
             }},
        });
    EXPECT_EQ(status, 0);
}

// Escape, Ctrl+M on either window and the close box close it; Ctrl+M opens it again where it
// stood; the program's close closes it too, and the program ends.
TEST_F(MeasuresWindowTest, ClosedByEveryMeans)
{
    TForm1 form(converter, options);
    MeasuresWindow* window = nullptr;
    QPoint placed;
    const auto open = [&](const char* what) {
        // The step's function outlives this call to open(), so it uses only form and window, which
        // belong to the test, and not the parameter.
        return Step{what, [&] {
                        // Ctrl+M also closes a visible window, so a step called again while
                        // waiting must not send the key a second time once the window is shown.
                        if (window == nullptr || !window->isVisible()) {
                            keyTo(form, Qt::Key_M, Qt::ControlModifier);
                        }
                        window = form.fenetreMesures();
                        return window != nullptr && window->isVisible();
                    }};
    };
    const int status =
        runSteps(form, {
                           open("Ctrl+M"),
                           {"its place",
                            [&] {
                                // Noted at the first opening and compared after Escape and a
                                // second Ctrl+M, to show that closing does not lose the position.
                                placed = window->pos();
                                return true;
                            }},
                           {"Escape",
                            [&] {
                                // The same pointer is read after each way of closing, so closing
                                // has to hide the window and not delete it.
                                keyTo(*window, Qt::Key_Escape);
                                return !window->isVisible();
                            }},
                           open("Ctrl+M again"),
                           {"the same place", [&] { return window->pos() == placed; }},
                           {"Ctrl+M on the main window",
                            [&] {
                                keyTo(form, Qt::Key_M, Qt::ControlModifier);
                                return !window->isVisible();
                            }},
                           open("Ctrl+M a third time"),
                           {"Ctrl+M on the measurement window",
                            [&] {
                                // The key goes to the measurement window itself this time, which
                                // must answer it as the main window does.
                                keyTo(*window, Qt::Key_M, Qt::ControlModifier);
                                return !window->isVisible();
                            }},
                           open("Ctrl+M a fourth time"),
                           {"its close box",
                            [&] {
                                // close() sends the widget the same close event as the window's
                                // close box.
                                window->close();
                                return !window->isVisible();
                            }},
                           {"the scope still running",
                            [&] { return form.displayLoopStarted() && !form.etat.arret; }},
                           open("Ctrl+M before the end"),
                       });
    EXPECT_EQ(status, 0);
    // The next line reads through the pointer, so the test stops here if the window was never
    // fetched. The last step left it open, so finding it hidden shows that the main window's close
    // took it along.
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible());
}

// Paced, the window gives the sine's 250 Hz and says how many of the frame's samples were late:
// none where a sample's accesses fit in 2/38 ms, all but the first on a converter whose accesses
// of 3 µs make a sample last 78 µs. On the virtual clock the machine's load makes none late.
TEST_F(MeasuresWindowTest, PacedFramesSayTheirLateSamples)
{
    // A sample takes 26 accesses: 26 * 1.5 = 39 µs fits in the 52.63 µs interval and leaves it as
    // it is, while 26 * 3 = 78 µs overruns it and becomes the interval itself. Of the 2800
    // samples, the first has none before it to delay it, which leaves 2799 late.
    struct Case {
        std::chrono::nanoseconds accessTime;
        QString echantillon;
    };
    const Case cases[] = {
        {kDefaultAccessTime, QString::fromUtf8("52,63 µs, 0 en retard")},
        {std::chrono::nanoseconds{3'000}, QString::fromUtf8("78,00 µs, 2799 en retard")},
    };
    options.frames.pacing = true;
    // The window opens with the form, so the steps below only wait for it and send no key.
    options.measurements = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.echantillon.toStdString());
        // Each case has its own converter and form, so no frame or late count carries over. The
        // form, declared second, goes first at the end of the turn.
        SimulatedConverter paced{SignalSettings{}, c.accessTime, std::make_unique<VirtualClock>()};
        TForm1 form(paced, options);
        MeasuresWindow* window = nullptr;
        const int status = runSteps(
            form, {{"a paced frame",
                    [&] {
                        // Waits for the text of a paced frame, whatever its count. The words
                        // looked for are in both expected texts, so a wrong count fails in the
                        // next step with its value shown instead of stalling here.
                        window = form.fenetreMesures();
                        return window != nullptr && window->isVisible() &&
                               window->Echantillon->text().contains(QStringLiteral("en retard"));
                    }},
                   {"its interval, its late samples and the sine's frequency", [&] {
                        EXPECT_EQ(window->Echantillon->text(), c.echantillon);
                        // The frequency must come from the interval measured, not the one asked
                        // for: samples 78 µs apart taken as 52.63 µs apart would read about 370
                        // Hz.
                        EXPECT_EQ(window->Frequence->text(), QStringLiteral("250,0 Hz"));
                        return true;
                    }}});
        EXPECT_EQ(status, 0);
    }
}

// --measurements: the window opens with the main window.
TEST_F(MeasuresWindowTest, OpenedAtStartByTheCommandLine)
{
    // Set before the form is built, as the form is given the options in its constructor.
    options.measurements = true;
    TForm1 form(converter, options);
    // No key is sent, so the window can be visible only because of the option.
    const int status = runSteps(form, {{"the window at start", [&] {
                                            return form.fenetreMesures() != nullptr &&
                                                   form.fenetreMesures()->isVisible();
                                        }}});
    EXPECT_EQ(status, 0);
}

} // namespace
} // namespace torvane
