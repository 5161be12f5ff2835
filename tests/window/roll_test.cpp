// SPDX-License-Identifier: GPL-3.0-or-later
// The rolling display on the real window, turn by turn, on the simulated converter timed on a
// virtual clock, so that each turn rolls the same 4 ms whatever the machine's load: entered and
// left from the trigger window with everything the user had brought back, its time bases and the
// buttons at their limits, the columns filling from the right edge, and Capture freezing it and
// starting it afresh.
#include "core/acquisition/virtual_clock.h"
#include "core/display/fourier_plot.h"
#include "core/display/screen.h"
#include "ports/simulated_converter.h"
#include "support/canvas_pixels.h"
#include "support/file_bytes.h"
#include "support/file_dialog.h"
#include "support/french_settings.h"
#include "support/scratch_folder.h"
#include "support/screen_redraw.h"
#include "support/sigrok_cli.h"
#include "support/text_lines.h"
#include "support/watched_port.h"
#include "support/window_system.h"
#include "widgets/readout_panel.h"
#include "widgets/screen_view.h"
#include "widgets/speed_button.h"
#include "widgets/spin_edit.h"
#include "widgets/status_bar.h"
#include "window/tform1.h"
#include "window/trigger_window.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

#include <QAction>
#include <QFileDialog>
#include <QShortcut>

#include <gtest/gtest.h>

namespace torvane {
namespace {

class Roll : public ::testing::Test {
public:
    Roll()
    {
        // The main window stays hidden: shown, it would start its display loop, and the test
        // turns the loop itself.
        form.ouvreFenetreDeclenchement();
        window = form.fenetreDeclenchement();
    }

    void choose(QWidget* control) { testing::clickThroughTheWindow(control); }

    // The context menu's Ctrl+O.
    QAction* openEntry() const
    {
        for (QAction* entry : form.findChildren<QAction*>()) {
            if (entry->text().startsWith(QString::fromUtf8("Ouvrir une trace"))) {
                return entry;
            }
        }
        ADD_FAILURE() << "no Ctrl+O in the context menu";
        return nullptr;
    }

    int filledColumns() const
    {
        int filled = 0;
        for (int x = 0; x < kScreenPx; ++x) {
            filled += form.defilement().colonneEcran(x).vide() ? 0 : 1;
        }
        return filled;
    }

    std::array<QString, 5> statusBar() const
    {
        std::array<QString, 5> panels;
        for (int panel = 0; panel < 5; ++panel) {
            panels[static_cast<std::size_t>(panel)] = form.StatusBar1->panelText(panel);
        }
        return panels;
    }

protected:
    testing::FrenchSettings settings;
    SimulatedConverter converter{SignalSettings{}, kDefaultAccessTime,
                                 std::make_unique<VirtualClock>()};
    testing::WatchedPort port{converter};
    TForm1 form{port, {.frames = {.pacing = true}}};
    TriggerWindow* window = nullptr;
};

TEST_F(Roll, LeavingItBringsBackEverythingTheUserHad)
{
    form.Button2->click(); // 4 ms a division
    const std::array<QString, 5> before = statusBar();
    ASSERT_TRUE(form.Memorise->isEnabled());
    // Left while sampling, Mém comes back as it was.
    choose(window->Defilement);
    testing::turns(form, 2);
    choose(window->Auto);
    EXPECT_TRUE(form.Memorise->isEnabled());
    EXPECT_EQ(statusBar(), before);

    choose(window->Defilement);
    EXPECT_TRUE(form.enDefilement());
    EXPECT_EQ(form.Panel3->text(), "100");
    EXPECT_EQ(form.GroupBox1->title(), "mS / Div");
    EXPECT_FALSE(form.Memorise->isEnabled());
    EXPECT_FALSE(form.TrackBar1->isEnabled());
    EXPECT_FALSE(form.SpinEdit1->isEnabled());
    EXPECT_FALSE(window->Forcer->isEnabled()) << "a roll has no trigger";
    EXPECT_FALSE(openEntry()->isEnabled()) << "a roll is no reference trace";
    // T1 at column 114 and T2 at 266, at 100 ms a division: 0.30 s and 0.70 s.
    EXPECT_EQ(form.StatusBar1->panelText(0), "T1 = 0,30 s");
    EXPECT_EQ(form.StatusBar1->panelText(1), "T2 = 0,70 s");
    EXPECT_EQ(form.StatusBar1->panelText(2), "T2 - T1 =  0,40 s");
    EXPECT_EQ(form.StatusBar1->panelText(3), "F = 2,50 Hz ");
    testing::turns(form, 10);
    form.Capture->click();
    EXPECT_FALSE(form.Memorise->isEnabled()) << "a frozen roll is no frame to memorise";

    choose(window->Auto);
    EXPECT_FALSE(form.enDefilement());
    EXPECT_EQ(form.etat.baseTemps, 2);
    EXPECT_EQ(form.Panel3->text(), "4");
    EXPECT_EQ(form.GroupBox1->title(), "mS / Div");
    EXPECT_FALSE(form.etat.pause) << "leaving a frozen roll samples frames again";
    EXPECT_TRUE(form.TrackBar1->isEnabled());
    EXPECT_TRUE(form.SpinEdit1->isEnabled());
    EXPECT_TRUE(window->Forcer->isEnabled());
    EXPECT_TRUE(openEntry()->isEnabled());
    std::array<QString, 5> after = statusBar();
    EXPECT_EQ(after[4], " Mesure ");
    after[4] = before[4];
    EXPECT_EQ(after, before);

    // Entered from a frozen frame, the roll resumes sampling as Capture does: Mém disabled.
    form.Capture->click();
    ASSERT_TRUE(form.Memorise->isEnabled());
    choose(window->Defilement);
    EXPECT_FALSE(form.etat.pause);
    choose(window->Auto);
    EXPECT_FALSE(form.Memorise->isEnabled());
}

TEST_F(Roll, TimeBasesRunFrom20msTo10sADivisionAndEachStartsAFreshRoll)
{
    choose(window->Defilement);
    struct Step {
        QPushButton* button;
        const char* panel3;
        const char* caption;
        const char* t1; // T1 at column 114
    };
    const Step steps[] = {
        {form.Button1, "50", "mS / Div", "T1 = 0,15 s"},
        {form.Button1, "20", "mS / Div", "T1 = 0,06 s"},
        {form.Button1, "20", "mS / Div", "T1 = 0,06 s"},
        {form.Button2, "50", "mS / Div", "T1 = 0,15 s"},
        {form.Button2, "100", "mS / Div", "T1 = 0,30 s"},
        {form.Button2, "200", "mS / Div", "T1 = 0,60 s"},
        {form.Button2, "500", "mS / Div", "T1 = 1,50 s"},
        {form.Button2, "1", "S / Div", "T1 = 3,00 s"},
        {form.Button2, "2", "S / Div", "T1 = 6,00 s"},
        {form.Button2, "5", "S / Div", "T1 = 15,00 s"},
        {form.Button2, "10", "S / Div", "T1 = 30,00 s"},
        {form.Button2, "10", "S / Div", "T1 = 30,00 s"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.panel3);
        testing::turns(form, 3);
        const int filled = filledColumns();
        const QString before = form.Panel3->text();
        step.button->click();
        EXPECT_EQ(form.Panel3->text(), step.panel3);
        EXPECT_EQ(form.GroupBox1->title(), step.caption);
        EXPECT_EQ(form.StatusBar1->panelText(0), step.t1);
        // A new time base starts a fresh roll; one at its limit stays, and so does the roll.
        EXPECT_EQ(filledColumns(), form.Panel3->text() == before ? filled : 0);
    }
}

// The columns come in at the right edge and move left; frozen, nothing is sampled; a second
// click on Capture empties the screen and starts again.
TEST_F(Roll, FillsFromTheRightEdgeAndCaptureFreezesAndRestartsIt)
{
    choose(window->Defilement);
    form.Button1->click(); // 50 ms a division: 1.3 ms a column, three columns a turn
    testing::turns(form, 20);
    const int filled = filledColumns();
    EXPECT_GT(filled, 40);
    EXPECT_LT(filled, kScreenPx);
    EXPECT_FALSE(form.defilement().colonneEcran(kScreenPx - 1).vide());
    EXPECT_TRUE(form.defilement().colonneEcran(0).vide());
    testing::redrawScreen(form);
    const Canvas& screen = form.Image1->canvas();
    EXPECT_GT(testing::pixelsInColumn(screen, kScreenPx - 1, kTraceOverBackground), 0);
    EXPECT_EQ(testing::pixelsInColumn(screen, 10, kTraceOverBackground), 0);

    form.Capture->click();
    EXPECT_EQ(form.StatusBar1->panelText(4), " Pause ");
    const long accesses = port.accesses();
    testing::turns(form, 5);
    EXPECT_EQ(port.accesses(), accesses) << "frozen, nothing is sampled";
    EXPECT_EQ(filledColumns(), filled);

    form.Capture->click();
    EXPECT_EQ(form.StatusBar1->panelText(4), " Mesure ");
    EXPECT_EQ(filledColumns(), 0) << "a fresh roll";
    testing::turns(form, 5);
    EXPECT_GT(filledColumns(), 0);

    // Frozen, a new time base starts sampling again rather than hold an empty screen.
    form.Capture->click();
    form.Button2->click();
    EXPECT_FALSE(form.etat.pause);
    EXPECT_EQ(form.StatusBar1->panelText(4), " Mesure ");
    EXPECT_EQ(filledColumns(), 0);
    testing::turns(form, 5);
    EXPECT_GT(filledColumns(), 0);
}

// Frozen, Ctrl+S writes what the screen shows: the samples with their times as CSV, and as a
// sigrok session at their own rate, which sigrok-cli reads.
TEST_F(Roll, CtrlSSavesTheSamplesTheFrozenScreenShows)
{
    TORVANE_REQUIRE_SIGROK_CLI(client);
    testing::ScratchFolder folder;
    ASSERT_TRUE(folder.made());
    choose(window->Defilement);
    testing::turns(form, 20);
    form.Capture->click();
    const std::vector<EchantillonDate> shown = form.defilement().echantillonsAffiches();
    ASSERT_GT(shown.size(), 1000U);
    QShortcut* save = testing::shortcutOf(form, QKeySequence(QKeySequence::Save));
    ASSERT_NE(save, nullptr) << "no Ctrl+S";
    for (const char* name : {"roll.csv", "roll.sr"}) {
        const QString path = QString::fromStdString(folder.file(name));
        ASSERT_TRUE(testing::answerFileDialog(*save, [&](QFileDialog& dialog) {
            if (testing::typeFileName(dialog, path)) {
                static_cast<QDialog&>(dialog).accept();
            }
        })) << name;
    }

    const std::vector<std::string> lines =
        testing::linesOf(testing::fileBytes(folder.file("roll.csv")));
    ASSERT_EQ(lines.size(), shown.size() + 1);
    EXPECT_EQ(lines[0], "sample,time_ms,value,volts");
    EXPECT_EQ(lines[1].substr(0, 8), "0,0.000,");
    const testing::Ended read =
        testing::runSigrokCli(client, {"-i", folder.file("roll.sr"), "--show"});
    ASSERT_TRUE(read.exited && read.status == 0) << read.err;
    // Paced: 19 kHz, the grid the roll's samples fall on.
    EXPECT_NE(read.out.find("Samplerate: 19000"), std::string::npos) << read.out;
    EXPECT_NE(read.out.find("Analog sample count: " + std::to_string(shown.size())),
              std::string::npos)
        << read.out;
}

} // namespace
} // namespace torvane
