// SPDX-License-Identifier: GPL-3.0-or-later
// Reference traces on the real window's screen: a file of fewer samples than a frame is drawn
// over its samples only, and a reference loaded during a pause stays the memorised trace until
// the next pause.
#include "core/display/screen.h"
#include "core/files/frame_csv.h"
#include "support/canvas_pixels.h"
#include "support/flat_frame.h"
#include "support/frame_port.h"
#include "support/french_settings.h"
#include "support/scratch_folder.h"
#include "support/screen_redraw.h"
#include "support/triangle_frame.h"
#include "widgets/screen_view.h"
#include "window/tform1.h"

#include <cstdint>
#include <string>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using testing::flatFrame;
using testing::FramePort;
using testing::ScratchFolder;

// The CSV file of the frame cut after its first `samples` lines, as an editor leaves it.
std::string firstLinesOfCsv(const FrameSamples& frame, int samples)
{
    const std::string csv = frameCsv(Frame(frame.data(), frame.size()));
    std::size_t end = 0;
    for (int line = 0; line <= samples; ++line) {
        end = csv.find('\n', end) + 1;
    }
    return csv.substr(0, end);
}

class ReferenceKept : public ::testing::Test {
protected:
    testing::FrenchSettings settings;
    ScratchFolder folder;
    // A steady 2.56 V, along row 91 at the start settings.
    FramePort port{flatFrame(64)};
};

// 200 samples of the triangle, which runs from 20 (row 159) to 100 (row 36) and meets 60 at
// sample 10 rising: the trace stops at its last sample, over no row of 0 V, and starts at the
// trigger when one is among the samples, at the first sample otherwise.
TEST_F(ReferenceKept, AShortFileIsDrawnOverItsSamplesOnly)
{
    ASSERT_TRUE(folder.made());
    const std::string path =
        folder.write("court.csv", firstLinesOfCsv(testing::triangleFrame(), 200));
    struct Case {
        const char* name;
        int level;
        bool rising;
        int lastColumn;
    };
    const Case cases[] = {
        {"no trigger at the start level", 0, false, 199},
        {"a trigger at sample 10", 60, true, 189},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TForm1 form(port, {});
        form.TrackBar5->setValue(c.level);
        if (c.rising) {
            form.Panel9Click();
        }
        form.tourDeBalayage();
        const Canvas before = form.Image1->canvas();
        form.chargeFichierReference(QString::fromStdString(path));
        EXPECT_TRUE(settings.errorBoxes.empty());
        const Canvas& screen = form.Image1->canvas();
        // Drawn as Mém draws, over the live trace: right of the samples nothing changes.
        for (int x = c.lastColumn + 1; x < kScreenPx; ++x) {
            for (int y = 0; y < kScreenPx; ++y) {
                ASSERT_EQ(screen.pixel(x, y), before.pixel(x, y)) << x << ", " << y;
            }
        }
        testing::redrawScreen(form);
        for (int x = 0; x < kScreenPx; ++x) {
            EXPECT_EQ((testing::pixelsInColumn(screen, x, kMemoryColour) > 0), x <= c.lastColumn)
                << "column " << x;
        }
        EXPECT_EQ(testing::pixelsOnRow(screen, kPositionCentre, kMemoryColour), 0)
            << "a line at 0 V";
        // The first point: the first sample (20) or the trigger's (60).
        EXPECT_EQ(screen.pixel(0, c.rising ? 189 - 91 : 189 - 30), kMemoryColour);
    }
}

// A reference loaded during a pause outlives that pause's frozen sweeps, and the next pause's
// frozen trace replaces it; loaded before a pause, that pause's trace replaces it at once. The
// reference is a steady 1.20 V along row 144, the frozen trace 2.56 V along row 91.
TEST_F(ReferenceKept, UntilTheNextPause)
{
    ASSERT_TRUE(folder.made());
    const FrameSamples reference = flatFrame(30);
    const std::string path =
        folder.write("reference.csv", frameCsv(Frame(reference.data(), reference.size())));
    constexpr int kReferenceRow = 144;
    constexpr int kFrozenRow = 91;
    struct Case {
        const char* name;
        bool duringThePause;
        int rowInThePause;
    };
    const Case cases[] = {
        {"loaded during the pause", true, kReferenceRow},
        {"loaded before the pause", false, kFrozenRow},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TForm1 form(port, {});
        form.tourDeBalayage();
        if (!c.duringThePause) {
            form.chargeFichierReference(QString::fromStdString(path));
        }
        form.CaptureClick();
        form.tourDeBalayage();
        if (c.duringThePause) {
            form.chargeFichierReference(QString::fromStdString(path));
        }
        form.tourDeBalayage();
        form.tourDeBalayage();
        testing::redrawScreen(form);
        EXPECT_EQ(testing::pixelsOnRow(form.Image1->canvas(), c.rowInThePause, kMemoryColour),
                  kScreenPx)
            << "in the pause";

        form.CaptureClick();
        form.tourDeBalayage();
        form.CaptureClick();
        form.tourDeBalayage();
        testing::redrawScreen(form);
        EXPECT_EQ(testing::pixelsOnRow(form.Image1->canvas(), kFrozenRow, kMemoryColour), kScreenPx)
            << "in the next pause";
        EXPECT_EQ(testing::pixelsOnRow(form.Image1->canvas(), kReferenceRow, kMemoryColour), 0)
            << "in the next pause";
    }
}

} // namespace
} // namespace torvane
