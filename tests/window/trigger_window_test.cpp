// SPDX-License-Identifier: GPL-3.0-or-later
// The trigger window on the real main window with its display loop running on the simulated
// converter: the trigger asked for at start, and the window opened and closed by every means from
// each of the program's windows, standing clear of the others.
#include "core/acquisition/virtual_clock.h"
#include "core/display/level_strip.h"
#include "ports/simulated_converter.h"
#include "support/french_settings.h"
#include "support/scripted_run.h"
#include "widgets/clickable_panel.h"
#include "widgets/front_panel_fonts.h"
#include "widgets/level_strip_view.h"
#include "widgets/readout_panel.h"
#include "window/measures_window.h"
#include "window/tform1.h"
#include "window/trigger_window.h"

#include <memory>

#include <QRect>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::keyTo;
using testing::runSteps;
using testing::Step;

// The fake converter's steps run 25 to the volt, so 60 / 25 gives 2.40 V, which Panel8 reads as
// "2,40" under the French settings.
constexpr std::int32_t kLevel = 60; // 2.40 V

// Each test builds its own form on this converter. The form is a local of the test body, so it is
// destroyed before the converter and the settings it was built under.
class TriggerWindowTest : public ::testing::Test {
protected:
    // Declared first, so it is in force before the converter and any form are constructed; the
    // decimal comma expected in Panel8 depends on it.
    testing::FrenchSettings settings;
    SimulatedConverter converter{SignalSettings{}, kDefaultAccessTime,
                                 std::make_unique<VirtualClock>()};
};

TEST_F(TriggerWindowTest, TakesTheTriggerAskedForAtStart)
{
    const WindowOptions options{
        .mode = ModeSynchro::Normal,
        .synchro = {.front = Front::Montant,
                    .regle = Regle::EgaliteStricte,
                    .hysteresis = 5,
                    .position = 30},
        .niveau = kLevel,
        .fenetreDeclenchement = true,
    };
    // The checks from here to the mode come before runSteps, so the options must already have
    // taken effect when the constructor returns.
    TForm1 form(converter, options);
    EXPECT_EQ(form.TrackBar5->value(), kLevel);
    EXPECT_EQ(form.etat.niveauSynchro, kLevel);
    EXPECT_EQ(form.Panel8->text(), "2,40");
    EXPECT_EQ(form.synchro.front, Front::Montant);
    // The rising edge has two spellings: the letter h, which Wingdings 3 draws as an arrow, or the
    // Unicode up arrow where that font is not found.
    EXPECT_EQ(form.Panel9->text(),
              hasWingdings3() ? QStringLiteral("h") : QStringLiteral("\u2191"));
    EXPECT_EQ(form.modeSynchro(), ModeSynchro::Normal);

    // A reference, not a copy: the pixels are read inside the second step, after the strip has
    // been drawn.
    const Canvas& strip = form.PaintBox1->canvas();
    const int status =
        runSteps(form, {{"the trigger window, open at start",
                         [&] {
                             // The null test comes first because the accessor can give no window,
                             // and isVisible would then be called on nothing.
                             return form.fenetreDeclenchement() != nullptr &&
                                    form.fenetreDeclenchement()->isVisible();
                         }},
                        {"its settings and the strip's marker at the level", [&] {
                             const TriggerWindow& window = *form.fenetreDeclenchement();
                             EXPECT_TRUE(window.Normal->isChecked());
                             EXPECT_TRUE(window.EgaliteStricte->isChecked());
                             // The hysteresis of 5 steps reads in volts here: 5 / 25 = 0.20.
                             EXPECT_DOUBLE_EQ(window.Rejection->value(), 0.20);
                             EXPECT_FALSE(window.Rejection->isEnabled())
                                 << "for the crossing rule only";
                             EXPECT_EQ(window.Position->value(), 30);
                             EXPECT_EQ(strip.pixel(7, ligneDuNiveau(kLevel)), kLime);
                             EXPECT_NE(strip.pixel(7, ligneDuNiveau(0)), kLime)
                                 << "no marker at level 0, where the activation draws it";
                             // The step itself succeeds whatever the checks found; their failures
                             // are reported by the EXPECT lines, not through status.
                             return true;
                         }}});
    EXPECT_EQ(status, 0);
}

// Ctrl+D from each window, Escape and the close box; it opens where it stood, and never over the
// main window or the measurement window.
TEST_F(TriggerWindowTest, OpenedAndClosedByEveryMeansFromEachWindow)
{
    TForm1 form(converter, {.measurements = true});
    // The steps share window, placed and mesures by reference: earlier steps fill them and later
    // ones rely on that, so the order of the list matters.
    TriggerWindow* window = nullptr;
    QPoint placed;
    const auto open = [&](const char* what, QWidget* from) {
        // The sender is captured by value because the parameter is gone once open returns; the
        // locals captured by reference outlive runSteps.
        return Step{what, [&, from] {
                        // Ctrl+D toggles the window, so it is sent only while the window is
                        // hidden; running the step again cannot close what it has just opened.
                        if (window == nullptr || !window->isVisible()) {
                            keyTo(*from, Qt::Key_D, Qt::ControlModifier);
                        }
                        window = form.fenetreDeclenchement();
                        return window != nullptr && window->isVisible();
                    }};
    };
    MeasuresWindow* mesures = nullptr;
    const int status = runSteps(
        form, {
                  {"the measurement window",
                   [&] {
                       mesures = form.fenetreMesures();
                       return mesures != nullptr && mesures->isVisible();
                   }},
                  open("Ctrl+D on the main window", &form),
                  {"its title and its place clear of the other windows",
                   [&] {
                       EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Déclenchement"));
                       // frameGeometry takes in the title bar and borders, so even overlapping
                       // frames fail.
                       EXPECT_FALSE(window->frameGeometry().intersects(form.frameGeometry()));
                       EXPECT_FALSE(window->frameGeometry().intersects(mesures->frameGeometry()));
                       placed = window->pos();
                       return true;
                   }},
                  {"Escape",
                   [&] {
                       keyTo(*window, Qt::Key_Escape);
                       return !window->isVisible();
                   }},
                  {"Ctrl+D on the measurement window",
                   [&] {
                       if (!window->isVisible()) {
                           keyTo(*mesures, Qt::Key_D, Qt::ControlModifier);
                       }
                       // Reopening must restore the position saved before Escape, even when the
                       // key comes from another window.
                       return window->isVisible() && window->pos() == placed;
                   }},
                  {"Ctrl+D on the trigger window",
                   [&] {
                       // No guard here: the previous step left the window open, so the same key
                       // must now close it.
                       keyTo(*window, Qt::Key_D, Qt::ControlModifier);
                       return !window->isVisible();
                   }},
                  open("Ctrl+D once more", &form),
                  {"its close box",
                   [&] {
                       window->close();
                       return !window->isVisible();
                   }},
                  {"the scope still running",
                   [&] { return form.displayLoopStarted() && !form.etat.arret; }},
                  open("Ctrl+D before the end", &form),
              });
    EXPECT_EQ(status, 0);
    // Stops the test before the next line dereferences a window that no step managed to open.
    ASSERT_NE(window, nullptr);
    // The last step left it open, so being hidden now comes from the end of the run; form is still
    // in scope, so the pointer can still be read.
    EXPECT_FALSE(window->isVisible()) << "closed with the main window";
}

} // namespace
} // namespace torvane
