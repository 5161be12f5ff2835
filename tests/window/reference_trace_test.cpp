// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/display/screen.h"
#include "core/files/frame_csv.h"
#include "core/files/reference_trace.h"
#include "core/files/sigrok_session.h"
#include "support/bounded_run.h"
#include "support/canvas_pixels.h"
#include "support/file_dialog.h"
#include "support/frame_port.h"
#include "support/french_settings.h"
#include "support/scratch_folder.h"
#include "support/triangle_frame.h"
#include "widgets/screen_view.h"
#include "widgets/speed_button.h"
#include "window/error_box.h"
#include "window/tform1.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>

#include <QFileDialog>
#include <QShortcut>
#include <QSlider>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::FramePort;
using testing::pixelsOf;
using testing::pixelsOfColour;
using testing::ScratchFolder;
using testing::triangleFrame;

// The front panel's settings, set through its controls as the user sets them.
struct Settings {
    const char* name;
    int plusVolts;   // presses of "+" of Volts / Div
    int position;    // TrackBar4
    int level;       // TrackBar5
    bool rising;     // a click on the edge panel
    int fasterBases; // presses of "+" of mS / Div, or of "-" when below 0
};

void apply(TForm1& form, const Settings& settings)
{
    for (int i = 0; i < settings.plusVolts; ++i) {
        form.Button3Click();
    }
    form.TrackBar4->setValue(settings.position);
    form.TrackBar5->setValue(settings.level);
    if (settings.rising) {
        form.Panel9Click();
    }
    for (int i = 0; i < settings.fasterBases; ++i) {
        form.Button1Click();
    }
    for (int i = 0; i > settings.fasterBases; --i) {
        form.Button2Click();
    }
}

struct Format {
    const char* name;
    std::string (*write)(Frame);
};

class ReferenceTrace : public ::testing::TestWithParam<Settings> {
protected:
    testing::FrenchSettings settings;
    ScratchFolder folder;
};

// The same frame on screen in both windows; in one it is frozen and memorised with Mém, in the
// other it comes from a file. Both screens must match pixel for pixel, right after and after the
// full redraw of a click on the screen.
TEST_P(ReferenceTrace, ALoadedFrameIsDrawnPixelForPixelAsAfterMem)
{
    ASSERT_TRUE(folder.made());
    const FrameSamples frame = triangleFrame();
    const Format formats[] = {{"csv", frameCsv}, {"sr", sigrokSession}};
    for (const Format& format : formats) {
        SCOPED_TRACE(format.name);
        const std::string path = folder.write(std::string("trame.") + format.name,
                                              format.write(Frame(frame.data(), frame.size())));
        FramePort memorisedPort(frame);
        FramePort loadedPort(frame);
        TForm1 memorised(memorisedPort, {});
        TForm1 loaded(loadedPort, {});
        apply(memorised, GetParam());
        apply(loaded, GetParam());

        memorised.tourDeBalayage();
        memorised.CaptureClick();
        memorised.tourDeBalayage();
        memorised.MemoriseClick();

        loaded.tourDeBalayage();
        loaded.chargeFichierReference(QString::fromStdString(path));

        EXPECT_EQ(loaded.etat.traceMemoire, memorised.etat.traceMemoire);
        EXPECT_TRUE(pixelsOf(loaded.Image1->canvas()) == pixelsOf(memorised.Image1->canvas()));
        EXPECT_FALSE(loaded.Memorise->isEnabled());
        for (TForm1* form : {&memorised, &loaded}) {
            form->image1MouseDown(Qt::LeftButton, Qt::NoModifier, 200, 100);
        }
        EXPECT_TRUE(pixelsOf(loaded.Image1->canvas()) == pixelsOf(memorised.Image1->canvas()));
        EXPECT_GT(pixelsOfColour(loaded.Image1->canvas(), kMemoryColour), 100)
            << "no memorised trace on the redrawn screen";
    }
}

INSTANTIATE_TEST_SUITE_P(FrontPanel, ReferenceTrace,
                         ::testing::Values(Settings{"AtStart", 0, 189, 0, false, 0},
                                           Settings{"ScaledMovedRisingAt60", 1, 250, 60, true, 0},
                                           Settings{"FastestTimeBaseAt40", 0, 120, 40, false, 3},
                                           Settings{"SlowestTimeBase", 2, 300, 99, true, -2}),
                         [](const ::testing::TestParamInfo<Settings>& c) {
                             return std::string(c.param.name);
                         });

class ReferenceRefusal : public ::testing::Test {
protected:
    testing::FrenchSettings settings;
    ScratchFolder folder;
};

// Every refusal raises the error the box shows, with the file's name and the reason in French,
// and leaves the memorised trace, the screen and Mém as they were.
TEST_F(ReferenceRefusal, ShowsTheReasonInFrenchAndChangesNothing)
{
    ASSERT_TRUE(folder.made());
    FrameSamples frame = triangleFrame();
    std::string csv = frameCsv(frame);
    csv.replace(csv.find(",20,0.80"), 8, ",vingt,0.80");
    struct Case {
        std::string path;
        std::string reason;
    };
    const Case cases[] = {
        {folder.file("absente.csv"), "le fichier n'existe pas"},
        {folder.write("image.png", "\x89PNG\r\n\x1a\n"),
         "ce n'est ni une trame CSV de TORVANE ni une session sigrok\u00A0: une trame CSV "
         "commence par la ligne \u00AB\u00A0sample,time_ms,value,volts\u00A0\u00BB ou "
         "\u00AB\u00A0frame,sample,time_ms,value,volts\u00A0\u00BB"},
        {folder.write("texte.csv", csv),
         "la valeur \u00AB\u00A0vingt\u00A0\u00BB (ligne 2) n'est pas un nombre\u00A0: il faut "
         "un nombre entier de 1 à 128"},
    };
    FramePort port(frame);
    TForm1 form(port, {});
    form.tourDeBalayage();
    const auto memorised = form.etat.traceMemoire;
    std::vector<Rgb> before;
    for (int y = 0; y < kScreenPx; ++y) {
        for (int x = 0; x < kScreenPx; ++x) {
            before.push_back(form.Image1->canvas().pixel(x, y));
        }
    }
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        try {
            form.chargeFichierReference(QString::fromStdString(c.path));
            ADD_FAILURE() << "the file was taken";
        } catch (const std::runtime_error& error) {
            EXPECT_EQ(errorBoxText(QString::fromUtf8(error.what())),
                      QString::fromUtf8("Impossible d'ouvrir \u00AB\u00A0%1\u00A0\u00BB\u00A0: %2.")
                          .arg(QString::fromStdString(c.path), QString::fromStdString(c.reason)));
        }
        EXPECT_EQ(form.etat.traceMemoire, memorised);
        EXPECT_TRUE(form.Memorise->isEnabled());
        std::size_t at = 0;
        bool same = true;
        for (int y = 0; y < kScreenPx; ++y) {
            for (int x = 0; x < kScreenPx; ++x) {
                same = same && form.Image1->canvas().pixel(x, y) == before[at++];
            }
        }
        EXPECT_TRUE(same) << "the screen changed";
    }
}

// Ctrl+O opens the toolkit's dialog under its title; the file chosen there becomes the
// memorised trace.
TEST_F(ReferenceRefusal, CtrlOOpensTheDialogAndTakesTheChosenFile)
{
    ASSERT_TRUE(folder.made());
    const FrameSamples frame = triangleFrame();
    const std::string path = folder.write("trame.sr", sigrokSession(frame));
    FramePort port(frame);
    TForm1 form(port, {});
    QShortcut* open = testing::shortcutOf(form, QKeySequence(Qt::CTRL | Qt::Key_O));
    ASSERT_NE(open, nullptr) << "no Ctrl+O";
    QString title;
    ASSERT_TRUE(testing::answerFileDialog(*open, [&](QFileDialog& dialog) {
        title = dialog.windowTitle();
        if (testing::typeFileName(dialog, QString::fromStdString(path))) {
            static_cast<QDialog&>(dialog).accept();
        }
    }));
    EXPECT_EQ(title, "Ouvrir une trace de référence");
    auto expected = std::make_unique<ScopeState>(form.etat);
    memoriseTrame(*expected, form.synchro, frame);
    EXPECT_EQ(form.etat.traceMemoire, expected->traceMemoire);
    EXPECT_FALSE(form.Memorise->isEnabled());
}

} // namespace
} // namespace torvane
