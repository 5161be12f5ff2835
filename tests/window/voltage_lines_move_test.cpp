// SPDX-License-Identifier: GPL-3.0-or-later
// A change of scale or position with the voltage cursors shown moves their lines and leaves
// nothing else on the real window's screen that it does not leave with them hidden.
#include "core/display/screen.h"
#include "core/display/voltage_cursors.h"
#include "support/frame_port.h"
#include "support/french_settings.h"
#include "support/screen_redraw.h"
#include "support/triangle_frame.h"
#include "widgets/screen_view.h"
#include "window/measures_window.h"
#include "window/tform1.h"

#include <functional>
#include <memory>
#include <ostream>
#include <string>

#include <QSlider>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::FramePort;

// What comes between the last sweep and the handler.
enum class Before { Sweeping, Frozen, ARedraw };

struct MoveCase {
    const char* name;
    std::function<void(TForm1&)> arrange; // before the cursors are shown
    std::function<void(TForm1&)> handle;
    Before before;
};

void PrintTo(const MoveCase& c, std::ostream* os)
{
    *os << c.name;
}

const auto nothing = [](TForm1&) {};
const auto plusVolts = [](TForm1& f) { f.Button3Click(); };
const auto minusVolts = [](TForm1& f) { f.Button4Click(); };
const auto threeVolts = [](TForm1& f) {
    f.Button3Click();
    f.Button3Click();
};
const auto positionUp = [](TForm1& f) { f.TrackBar4->setValue(150); };
const auto positionDown = [](TForm1& f) { f.TrackBar4->setValue(300); };
const auto positionZero = [](TForm1& f) { f.SpeedButton4Click(); };

class VoltageLinesMove : public ::testing::TestWithParam<MoveCase> {
protected:
    testing::FrenchSettings settings;
};

// Two windows on the same frames go through the same steps, one with the voltage cursors shown:
// after the handler and the sweeps that follow, their screens differ only on the rows of the
// lines, and the lines stand there.
TEST_P(VoltageLinesMove, LeavesNothingItDoesNotLeaveWithTheCursorsHidden)
{
    const MoveCase& c = GetParam();
    FramePort shownPort(testing::triangleFrame());
    FramePort hiddenPort(testing::triangleFrame());
    TForm1 shown(shownPort, {});
    TForm1 hidden(hiddenPort, {});
    for (TForm1* form : {&shown, &hidden}) {
        c.arrange(*form);
        form->ouvreFenetreMesures();
    }
    // Before the first sweep, so that both screens are drawn alike but for the lines.
    shown.fenetreMesures()->CurseursTension->setChecked(true);
    ASSERT_TRUE(shown.curseursTension.shown);
    for (TForm1* form : {&shown, &hidden}) {
        form->tourDeBalayage();
        form->tourDeBalayage();
        if (c.before == Before::Frozen) {
            form->CaptureClick();
            form->tourDeBalayage();
        }
        if (c.before == Before::ARedraw) {
            testing::redrawScreen(*form);
        }
        c.handle(*form);
        form->tourDeBalayage();
        form->tourDeBalayage();
    }

    const LignesTension lignes = lignesDesCurseurs(shown.curseursTension, shown.etat);
    const Canvas& withLines = shown.Image1->canvas();
    const Canvas& without = hidden.Image1->canvas();
    int differing = 0;
    for (int y = 0; y < kScreenPx; ++y) {
        if (y == lignes.ligneV1 || y == lignes.ligneV2) {
            continue;
        }
        for (int x = 0; x < kScreenPx; ++x) {
            differing += withLines.pixel(x, y) != without.pixel(x, y) ? 1 : 0;
        }
    }
    EXPECT_EQ(differing, 0) << "pixels off the lines' rows";
    int v1 = 0;
    int v2 = 0;
    for (int x = 0; x < kScreenPx; ++x) {
        v1 += withLines.pixel(x, lignes.ligneV1) == kCursorV1Colour ? 1 : 0;
        v2 += withLines.pixel(x, lignes.ligneV2) == kCursorV2Colour ? 1 : 0;
    }
    EXPECT_GT(v1, 0) << "no V1 line on row " << lignes.ligneV1;
    EXPECT_GT(v2, 0) << "no V2 line on row " << lignes.ligneV2;
}

INSTANTIATE_TEST_SUITE_P(
    Handlers, VoltageLinesMove,
    ::testing::Values(
        MoveCase{"PlusVoltsSweeping", nothing, plusVolts, Before::Sweeping},
        MoveCase{"PlusVoltsFrozen", nothing, plusVolts, Before::Frozen},
        MoveCase{"PlusVoltsAfterARedraw", nothing, plusVolts, Before::ARedraw},
        MoveCase{"MinusVoltsSweeping", threeVolts, minusVolts, Before::Sweeping},
        MoveCase{"MinusVoltsFrozen", threeVolts, minusVolts, Before::Frozen},
        MoveCase{"PositionSweeping", nothing, positionUp, Before::Sweeping},
        MoveCase{"PositionFrozen", nothing, positionUp, Before::Frozen},
        MoveCase{"PositionAfterARedraw", nothing, positionUp, Before::ARedraw},
        MoveCase{"PositionZeroSweeping", positionDown, positionZero, Before::Sweeping},
        MoveCase{"PositionZeroFrozen", positionDown, positionZero, Before::Frozen},
        MoveCase{"PositionZeroAfterARedraw", positionDown, positionZero, Before::ARedraw}),
    [](const ::testing::TestParamInfo<MoveCase>& c) { return std::string(c.param.name); });

} // namespace
} // namespace torvane
