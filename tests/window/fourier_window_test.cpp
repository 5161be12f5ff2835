// SPDX-License-Identifier: GPL-3.0-or-later
// The spectrum window on the real main window, on the simulated converter's 1 kHz sine timed on a
// virtual clock, so that the machine's load changes no value: opened and closed by every means,
// the sine's line read from the window and found on the plot's pixels, the cursor, saving through
// the real dialog, the average and the peak hold started again by the scope's settings and never
// computed at a frozen sweep, the memorised trace's spectrum over the frame's, and no spectrum
// where the scope shows no frame.
#include "core/acquisition/virtual_clock.h"
#include "core/display/fourier_plot.h"
#include "core/display/screen.h"
#include "core/measure/fourier_texts.h"
#include "ports/simulated_converter.h"
#include "support/canvas_pixels.h"
#include "support/file_bytes.h"
#include "support/file_dialog.h"
#include "support/french_settings.h"
#include "support/point_number.h"
#include "support/scratch_folder.h"
#include "support/screen_redraw.h"
#include "support/scripted_run.h"
#include "support/text_lines.h"
#include "support/window_system.h"
#include "widgets/fourier_plot_view.h"
#include "widgets/readout_panel.h"
#include "widgets/speed_button.h"
#include "window/fourier_window.h"
#include "window/measures_window.h"
#include "window/tform1.h"
#include "window/trigger_window.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QFileDialog>
#include <QImage>
#include <QLocale>
#include <QShortcut>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::keyTo;
using testing::pixelsOf;
using testing::runSteps;
using testing::Step;

constexpr double kSineHz = 1000.0;
// 2 V of amplitude: 1.414 V RMS.
constexpr double kSineDbv = 3.0103;

SignalSettings sine()
{
    return {.waveform = Waveform::Sine, .frequencyHz = kSineHz};
}

// A readout's number, written under French settings: "1 000,0 Hz", "+3,01 dBV (1,414 V)".
double numberIn(const QString& text)
{
    return QLocale().toDouble(text.section(' ', 0, 0));
}

// The separators the window writes with, the regional settings'.
NumberFormat regional()
{
    return {QLocale().decimalPoint().toStdString(), QLocale().groupSeparator().toStdString()};
}

// The highest pixel of a colour on the plot, the leftmost of its row: its column and row.
QPoint highestPixel(const Canvas& plot, Rgb colour = kTraceOverBackground)
{
    for (int y = 0; y < plot.height(); ++y) {
        for (int x = 0; x < plot.width(); ++x) {
            if (plot.pixel(x, y) == colour) {
                return {x, y};
            }
        }
    }
    return {-1, -1};
}

class SpectrumWindow : public ::testing::Test {
public:
    SpectrumWindow()
    {
        // The main window stays hidden: shown, it would start its display loop, and the test
        // turns the loop itself.
        form.ouvreFenetreSpectre();
        window = form.fenetreSpectre();
    }

    testing::FrenchSettings settings;
    SimulatedConverter converter{sine(), kDefaultAccessTime, std::make_unique<VirtualClock>()};
    TForm1 form{converter, {}};
    FourierWindow* window = nullptr;
};

TEST_F(SpectrumWindow, ReadsTheSinesLineAndDrawsItWhereItIs)
{
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), "Spectre");
    testing::turns(form, 2);
    // Free-running on the virtual clock, a sample every 39 µs: the measured interval, not the
    // presumed 2/38 ms, puts the line at 1 kHz.
    EXPECT_NEAR(numberIn(window->Pic->text()), kSineHz, 0.5) << window->Pic->text().toStdString();
    EXPECT_TRUE(window->Pic->text().endsWith(" Hz"));
    EXPECT_NEAR(numberIn(window->NiveauPic->text()), kSineDbv, 0.1);
    EXPECT_TRUE(window->NiveauPic->text().contains(" dBV"));
    // A pure sine: its harmonics and their distortion lie in the converter's steps' noise.
    EXPECT_LT(numberIn(window->Harmoniques[0]->text().section(' ', -2)), -40.0)
        << window->Harmoniques[0]->text().toStdString();
    EXPECT_LT(numberIn(window->Dht->text()), 1.0) << window->Dht->text().toStdString();

    // The top of the plot's trace is the line, at its column and its level's row.
    const QPoint top = highestPixel(window->Plot->canvas());
    EXPECT_NEAR(top.x(), colonneDeFrequence(kSineHz, EchelleFrequence::Lineaire), 1.0);
    EXPECT_NEAR(top.y(), ligneDeNiveau(std::pow(10.0, kSineDbv / 20), EchelleNiveau::Dbv), 4.5);

    // Its own axes: a logarithmic frequency and a linear level move it, without a new frame.
    const int tenues = window->spectre().tramesTenues();
    window->FrequenceLog->setChecked(true);
    window->Echelle->setCurrentIndex(1);
    const QPoint moved = highestPixel(window->Plot->canvas());
    EXPECT_NEAR(moved.x(), colonneDeFrequence(kSineHz, EchelleFrequence::Logarithmique), 1.0);
    EXPECT_NEAR(moved.y(), ligneDeNiveau(std::sqrt(2.0), EchelleNiveau::Veff), 9.0);
    EXPECT_EQ(window->spectre().tramesTenues(), tenues);
}

TEST_F(SpectrumWindow, TheCursorReadsTheLineUnderAClick)
{
    testing::turns(form, 2);
    const int column = static_cast<int>(colonneDeFrequence(kSineHz, EchelleFrequence::Lineaire));
    testing::clickThroughTheWindow(
        window->Plot, Qt::LeftButton,
        {FourierPlotView::kMarginLeftPx + column, FourierPlotView::kMarginTopPx + 150});
    const SpectreVeff& shown = window->spectre().spectre();
    const std::size_t bin =
        raieDeColonne({shown.veff, shown.pasHz}, column, EchelleFrequence::Lineaire);
    EXPECT_EQ(
        window->Curseur->text().toStdString(),
        texteCurseurSpectre(static_cast<double>(bin) * shown.pasHz, shown.veff[bin], regional()));
    EXPECT_NEAR(numberIn(window->Curseur->text()), kSineHz, shown.pasHz);
    EXPECT_GT(testing::pixelsInColumn(window->Plot->canvas(), column, kRed), 0);

    // It stays on its line from frame to frame, and on its frequency on another axis.
    testing::turns(form, 1);
    EXPECT_NEAR(numberIn(window->Curseur->text()), static_cast<double>(bin) * shown.pasHz, 0.05);
    window->FrequenceLog->setChecked(true);
    const int logColumn = static_cast<int>(colonneDeFrequence(
        static_cast<double>(bin) * shown.pasHz, EchelleFrequence::Logarithmique));
    EXPECT_GT(testing::pixelsInColumn(window->Plot->canvas(), logColumn, kRed), 0);
}

// Its own Ctrl+S, through the real dialog: the spectrum shown as CSV, and the plot's picture.
TEST_F(SpectrumWindow, CtrlSSavesTheSpectrumShownAsCsvAndPicture)
{
    testing::ScratchFolder folder;
    ASSERT_TRUE(folder.made());
    testing::turns(form, 2);
    form.Capture->click();
    QShortcut* save = testing::shortcutOf(*window, QKeySequence(QKeySequence::Save));
    ASSERT_NE(save, nullptr) << "no Ctrl+S of its own";
    QString title;
    for (const char* name : {"spectre.csv", "spectre.png"}) {
        const QString path = QString::fromStdString(folder.file(name));
        ASSERT_TRUE(testing::answerFileDialog(*save, [&](QFileDialog& dialog) {
            title = dialog.windowTitle();
            if (testing::typeFileName(dialog, path)) {
                static_cast<QDialog&>(dialog).accept();
            }
        })) << name;
    }
    EXPECT_EQ(title, "Enregistrer le spectre");

    const SpectreVeff& shown = window->spectre().spectre();
    const std::vector<std::string> lines =
        testing::linesOf(testing::fileBytes(folder.file("spectre.csv")));
    ASSERT_EQ(lines.size(), shown.veff.size() + 1);
    EXPECT_EQ(lines[0], "frequency_hz,magnitude_dbv,magnitude_vrms");
    const std::size_t bin = static_cast<std::size_t>(std::lround(kSineHz / shown.pasHz));
    const std::string& line = lines[bin + 1];
    EXPECT_NEAR(testing::pointNumber(line.substr(0, line.find(','))),
                static_cast<double>(bin) * shown.pasHz, 1e-3)
        << line;
    EXPECT_NEAR(testing::pointNumber(line.substr(line.rfind(',') + 1)), shown.veff[bin], 1e-7)
        << line;

    const QImage picture(QString::fromStdString(folder.file("spectre.png")));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32), window->Plot->picture());
    EXPECT_TRUE(settings.errorBoxes.empty());
}

// Averaging over 4 frames: computed at each new frame only, never at a frozen sweep; started
// again by a change of the scope's settings and by "Remise à zéro", from the frame shown.
TEST_F(SpectrumWindow, AveragesNewFramesOnlyAndStartsAgainWithTheScopesSettings)
{
    window->Moyennage->setCurrentIndex(1);
    ASSERT_EQ(window->Moyennage->currentText(), "4 trames");
    EXPECT_EQ(window->spectre().tramesTenues(), 1) << "the frame on the screen, taken in alone";
    testing::turns(form, 2);
    EXPECT_EQ(window->spectre().tramesTenues(), 3);
    testing::turns(form, 3);
    EXPECT_EQ(window->spectre().tramesTenues(), 4);

    form.Capture->click();
    window->MaintienCretes->setChecked(true);
    const std::vector<Rgb> frozen = pixelsOf(window->Plot->canvas());
    const QString peak = window->Pic->text();
    testing::turns(form, 20);
    EXPECT_EQ(window->spectre().tramesTenues(), 1) << "the peak hold begins at its turning on";
    EXPECT_EQ(pixelsOf(window->Plot->canvas()), frozen);
    EXPECT_EQ(window->Pic->text(), peak);

    form.CaptureClick();
    testing::turns(form, 2);
    EXPECT_EQ(window->spectre().tramesTenues(), 3);
    // The scale, the time base and the position: they change no sample, and start it again.
    for (QAbstractButton* setting :
         std::initializer_list<QAbstractButton*>{form.Button3, form.Button1, form.SpeedButton4}) {
        testing::turns(form, 2);
        ASSERT_GT(window->spectre().tramesTenues(), 1);
        setting->click();
        EXPECT_EQ(window->spectre().tramesTenues(), 1) << setting->objectName().toStdString();
    }
    testing::turns(form, 2);
    testing::clickThroughTheWindow(window->RemiseAZero);
    EXPECT_EQ(window->spectre().tramesTenues(), 1);
}

TEST_F(SpectrumWindow, OverlaysTheMemorisedTracesSpectrum)
{
    testing::turns(form, 2);
    window->TraceMemorisee->setChecked(true);
    EXPECT_EQ(testing::pixelsOfColour(window->Plot->canvas(), kMemoryColour), 0)
        << "no trace memorised yet";
    // The pause memorises the frame it freezes; frames come again, and it stays.
    form.Capture->click();
    form.CaptureClick();
    testing::turns(form, 2);
    // The same sine at another phase: it shows where its noise differs from the live frame's,
    // which covers the rest.
    EXPECT_GT(testing::pixelsOfColour(window->Plot->canvas(), kMemoryColour), 0);
    window->TraceMemorisee->setChecked(false);
    EXPECT_EQ(testing::pixelsOfColour(window->Plot->canvas(), kMemoryColour), 0);

    // A reference file's samples, as many as it holds: a square wave's odd harmonics.
    FrameSamples square{};
    for (std::size_t k = 0; k < 1400; ++k) {
        square[k] = (k / 38) % 2 == 0 ? 14 : 114;
    }
    form.chargeReference(square);
    window->TraceMemorisee->setChecked(true);
    // At 2/38 ms a sample, as a file's samples are taken: its fundamental at 250 Hz.
    EXPECT_NEAR(highestPixel(window->Plot->canvas(), kMemoryColour).x(),
                colonneDeFrequence(250.0, EchelleFrequence::Lineaire), 1.0);
}

struct NoFrame {
    const char* name;
    ModeSynchro mode;
    bool saysSo;
};

class SpectrumWithoutFrame : public ::testing::TestWithParam<NoFrame> {
protected:
    testing::FrenchSettings settings;
    SimulatedConverter converter{sine(), kDefaultAccessTime, std::make_unique<VirtualClock>()};
};

// Rolling, and while Normal waits for a level the sine never reaches, the scope shows no frame and
// the window no spectrum; in Auto it comes back.
TEST_P(SpectrumWithoutFrame, ShowsNoSpectrumUntilTheScopeShowsAFrame)
{
    TForm1 form(converter, {.mode = GetParam().mode, .niveau = 127, .fenetreSpectre = true});
    form.ouvreFenetreSpectre();
    FourierWindow& window = *form.fenetreSpectre();
    testing::turns(form, 5);
    EXPECT_FALSE(window.afficheUnSpectre());
    EXPECT_EQ(testing::pixelsOfColour(window.Plot->canvas(), kTraceOverBackground), 0);
    EXPECT_EQ(window.Pic->text(), "----");
    EXPECT_EQ(window.Plot->message().isEmpty(), !GetParam().saysSo);

    form.ouvreFenetreDeclenchement();
    testing::clickThroughTheWindow(form.fenetreDeclenchement()->Auto);
    form.tourDeBalayage();
    EXPECT_TRUE(window.afficheUnSpectre());
    EXPECT_GT(testing::pixelsOfColour(window.Plot->canvas(), kTraceOverBackground), 0);
    EXPECT_TRUE(window.Plot->message().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Modes, SpectrumWithoutFrame,
                         ::testing::Values(NoFrame{"Roll", ModeSynchro::Defilement, true},
                                           NoFrame{"NormalWaiting", ModeSynchro::Normal, false}),
                         [](const ::testing::TestParamInfo<NoFrame>& c) {
                             return std::string(c.param.name);
                         });

// Ctrl+F from each window, Escape and the close box, with the display loop running; it opens
// where it stood, never over the main window or the other side windows.
TEST(SpectrumWindowOpening, OpenedAndClosedByEveryMeansFromEachWindow)
{
    testing::FrenchSettings settings;
    SimulatedConverter converter{sine(), kDefaultAccessTime, std::make_unique<VirtualClock>()};
    TForm1 form(converter, {.measurements = true, .fenetreDeclenchement = true});
    FourierWindow* window = nullptr;
    QPoint placed;
    // The window the key goes to, once the display loop has opened it.
    const auto open = [&](const char* what, std::function<QWidget*()> from) {
        return Step{what, [&, from] {
                        if (window == nullptr || !window->isVisible()) {
                            keyTo(*from(), Qt::Key_F, Qt::ControlModifier);
                        }
                        window = form.fenetreSpectre();
                        return window != nullptr && window->isVisible();
                    }};
    };
    const int status = runSteps(
        form, {
                  {"the measurement and trigger windows",
                   [&] {
                       return form.fenetreMesures() != nullptr &&
                              form.fenetreMesures()->isVisible() &&
                              form.fenetreDeclenchement() != nullptr &&
                              form.fenetreDeclenchement()->isVisible();
                   }},
                  open("Ctrl+F on the main window", [&] { return &form; }),
                  {"its place clear of the main window",
                   [&] {
                       EXPECT_FALSE(window->frameGeometry().intersects(form.frameGeometry()));
                       placed = window->pos();
                       return true;
                   }},
                  {"the sine's line read",
                   [&] { return std::abs(numberIn(window->Pic->text()) - kSineHz) < 0.5; }},
                  {"Escape",
                   [&] {
                       keyTo(*window, Qt::Key_Escape);
                       return !window->isVisible();
                   }},
                  open("Ctrl+F on the measurement window", [&] { return form.fenetreMesures(); }),
                  {"where it stood", [&] { return window->pos() == placed; }},
                  {"Ctrl+F on the spectrum window",
                   [&] {
                       keyTo(*window, Qt::Key_F, Qt::ControlModifier);
                       return !window->isVisible();
                   }},
                  open("Ctrl+F on the trigger window", [&] { return form.fenetreDeclenchement(); }),
                  {"its close box",
                   [&] {
                       window->close();
                       return !window->isVisible();
                   }},
                  {"the scope still running",
                   [&] { return form.displayLoopStarted() && !form.etat.arret; }},
                  open("Ctrl+F before the end", [&] { return &form; }),
              });
    EXPECT_EQ(status, 0);
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(window->isVisible()) << "closed with the main window";
}

TEST(SpectrumWindowOpening, OpensAtStartWhenAsked)
{
    testing::FrenchSettings settings;
    SimulatedConverter converter{sine(), kDefaultAccessTime, std::make_unique<VirtualClock>()};
    TForm1 form(converter, {.fenetreSpectre = true});
    const int status = runSteps(form, {{"the spectrum window, open at start", [&] {
                                            return form.fenetreSpectre() != nullptr &&
                                                   form.fenetreSpectre()->isVisible() &&
                                                   form.fenetreSpectre()->afficheUnSpectre();
                                        }}});
    EXPECT_EQ(status, 0);
}

} // namespace
} // namespace torvane
