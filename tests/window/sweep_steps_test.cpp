// SPDX-License-Identifier: GPL-3.0-or-later
// One sweep of the display loop on the real window, its steps in their order: the pause, in which
// the window handles its messages, the frame's sampling, the trigger search on that frame, the
// drawing from the sample found, and the messages handled once more at its end. A change that a
// handler makes during the pause shows in the same sweep; one made at its end, in the next.
#include "core/acquisition/converter_encoding.h"
#include "support/flat_frame.h"
#include "support/frame_port.h"
#include "support/french_settings.h"
#include "widgets/clickable_panel.h"
#include "widgets/level_strip_view.h"
#include "widgets/readout_panel.h"
#include "widgets/speed_button.h"
#include "widgets/status_bar.h"
#include "window/tform1.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include <QApplication>
#include <QMouseEvent>
#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace torvane {
namespace {

constexpr long kReadsPerFrame = long{kBitsPerSample} * kSamplesPerFrame;

using testing::FramePort;

// The row of a sample at the start settings: 1 V a division, the zero line at 189.
constexpr int rowAtStart(int sample)
{
    return 189 - (sample * 196) / 128;
}

class SweepSteps : public ::testing::Test {
public:
    // A frame of 100 with a run of 50 from sample kRunStart to kRunEnd: a fall to 50 at its
    // start, a rise to 100 at its end.
    static constexpr int kRunStart = 300;
    static constexpr int kRunEnd = 310;

    SweepSteps()
    {
        std::fill(port.frame.begin() + kRunStart, port.frame.begin() + kRunEnd, 50);
        form.TrackBar1->setValue(2); // a pause of 20 ms
    }

    void stripEvent(QEvent::Type type, Qt::MouseButton button, Qt::MouseButtons held, int y)
    {
        QMouseEvent event(type, QPointF(4, y), form.PaintBox1->mapToGlobal(QPointF(4, y)), button,
                          held, Qt::NoModifier);
        QApplication::sendEvent(form.PaintBox1, &event);
    }

protected:
    testing::FrenchSettings settings;
    FramePort port{testing::flatFrame(100)};
    TForm1 form{port, {}};
};

TEST_F(SweepSteps, SearchesTheFrameItHasJustSampledAndDrawsFromTheSampleFound)
{
    form.TrackBar5->setValue(50); // searched at once in the frame of zeros: no match
    ASSERT_EQ(form.etat.debutTrace, 1400);
    form.tourDeBalayage();
    EXPECT_EQ(port.reads, kReadsPerFrame);
    EXPECT_EQ(form.etat.debutTrace, kRunStart) << "the fall to 50 of the new frame";
    EXPECT_EQ(form.Panel8->text(), "2,00");
    for (int point = 0; point < 12; ++point) {
        EXPECT_EQ(form.etat.trace[static_cast<std::size_t>(point)],
                  rowAtStart(point < kRunEnd - kRunStart ? 50 : 100))
            << "point " << point;
    }
}

// A handler that runs during the pause, before a sample is read, and what the same sweep makes
// of its change.
struct DuringThePause {
    const char* name;
    std::function<void(SweepSteps&, TForm1&)> handler;
    std::function<void(const TForm1&, const FramePort&)> sameSweep;
};

void PrintTo(const DuringThePause& handler, std::ostream* out)
{
    *out << handler.name;
}

class HandlerDuringThePause : public SweepSteps,
                              public ::testing::WithParamInterface<DuringThePause> {};

TEST_P(HandlerDuringThePause, ChangesWhatTheSameSweepSamplesSearchesOrDraws)
{
    std::optional<long> readsWhenHandled;
    QTimer::singleShot(0, &form, [&] {
        readsWhenHandled = port.reads;
        GetParam().handler(*this, form);
    });
    form.tourDeBalayage();
    ASSERT_TRUE(readsWhenHandled.has_value()) << "the handler did not run";
    EXPECT_EQ(*readsWhenHandled, 0) << "it ran after the sampling had begun";
    EXPECT_EQ(port.reads, kReadsPerFrame) << "the sweep sampled its frame, whole";
    GetParam().sameSweep(form, port);
}

const DuringThePause kDuringThePause[] = {
    {"VoltsPerDivisionUp", [](SweepSteps&, TForm1& f) { f.Button3->click(); },
     [](const TForm1& f, const FramePort&) {
         EXPECT_EQ(f.etat.trace[0], 189 - ((100 * 196) / 128) / 2) << "drawn at 2 V a division";
     }},
    {"PositionSliderMoved", [](SweepSteps&, TForm1& f) { f.TrackBar4->setValue(300); },
     [](const TForm1& f, const FramePort&) {
         EXPECT_EQ(f.etat.trace[0], (300 + 189) / 2 - (100 * 196) / 128) << "drawn lower";
     }},
    {"RisingEdgeAndLevelChosen",
     [](SweepSteps&, TForm1& f) {
         QTest::mouseClick(f.Panel9, Qt::LeftButton);
         f.TrackBar5->setValue(100);
     },
     [](const TForm1& f, const FramePort&) {
         EXPECT_EQ(f.etat.debutTrace, SweepSteps::kRunEnd) << "the rise back to 100";
         EXPECT_EQ(f.Panel8->text(), "4,00");
     }},
    // Dragged below the level-0 row: a level of -1 that no sample equals, while the slider stops
    // at 0.
    {"StripDraggedToRow196",
     [](SweepSteps& test, TForm1&) {
         test.stripEvent(QEvent::MouseButtonPress, Qt::LeftButton, Qt::LeftButton, 100);
         test.stripEvent(QEvent::MouseMove, Qt::NoButton, Qt::LeftButton, 196);
         test.stripEvent(QEvent::MouseButtonRelease, Qt::LeftButton, Qt::NoButton, 196);
     },
     [](const TForm1& f, const FramePort&) {
         EXPECT_EQ(f.etat.niveauSynchro, -1);
         EXPECT_EQ(f.TrackBar5->value(), 0);
         EXPECT_EQ(f.etat.debutTrace, 1400);
         EXPECT_EQ(f.Panel8->text(), "-0,04");
     }},
    // The sweep still samples the frame its pause began, and its trace is the first one kept.
    {"CaptureClicked", [](SweepSteps&, TForm1& f) { f.Capture->click(); },
     [](const TForm1& f, const FramePort&) {
         EXPECT_EQ(f.StatusBar1->panelText(4), " Pause ");
         EXPECT_TRUE(std::equal(f.etat.trace.begin(), f.etat.trace.begin() + kTracePoints,
                                f.etat.traceMemoire.begin()));
         EXPECT_EQ(f.etat.traceMemoire[0], rowAtStart(100));
     }},
    // The sweep in progress still samples, searches and draws; the loop ends after it.
    {"Quitter", [](SweepSteps&, TForm1& f) { f.Quitter->click(); },
     [](const TForm1& f, const FramePort&) {
         EXPECT_TRUE(f.etat.arret);
         EXPECT_EQ(f.etat.trace[0], rowAtStart(100));
     }},
};

INSTANTIATE_TEST_SUITE_P(Handlers, HandlerDuringThePause, ::testing::ValuesIn(kDuringThePause),
                         [](const auto& handler) { return std::string(handler.param.name); });

// A message that comes while the frame is sampled, or before a frozen sweep, which has no pause,
// waits for the end of the sweep: it is handled once, after the drawing, and its change shows in
// the next sweep.
TEST_F(SweepSteps, AMessageThatComesAfterThePauseIsHandledAtTheSweepsEndAndShowsInTheNext)
{
    struct Arrival {
        const char* name;
        bool frozen;
    };
    for (const Arrival& arrival :
         {Arrival{"during the sampling", false}, Arrival{"before a frozen sweep", true}}) {
        SCOPED_TRACE(arrival.name);
        TForm1 scope(port, {});
        scope.TrackBar1->setValue(2);
        if (arrival.frozen) {
            scope.tourDeBalayage(); // a frame to freeze
            scope.Capture->click();
        }
        const long readsBefore = port.reads;
        int handled = 0;
        std::optional<long> readsWhenHandled;
        std::optional<std::int32_t> rowWhenHandled;
        const auto handler = [&] {
            ++handled;
            readsWhenHandled = port.reads;
            rowWhenHandled = scope.etat.trace[0];
            scope.Button3->click();
        };
        if (arrival.frozen) {
            QTimer::singleShot(0, &scope, handler);
        } else {
            port.onRead = [&](long read) {
                if (read == readsBefore + 1000) {
                    QTimer::singleShot(0, &scope, handler);
                }
            };
        }
        scope.tourDeBalayage();
        port.onRead = nullptr;
        ASSERT_EQ(handled, 1);
        EXPECT_EQ(*readsWhenHandled, arrival.frozen ? readsBefore : readsBefore + kReadsPerFrame)
            << "handled before the frame was sampled whole";
        EXPECT_EQ(*rowWhenHandled, rowAtStart(100)) << "handled before the drawing";
        EXPECT_EQ(scope.etat.trace[0], rowAtStart(100)) << "the sweep drew at the old scale";
        scope.tourDeBalayage();
        EXPECT_EQ(handled, 1);
        EXPECT_EQ(scope.etat.trace[0], 189 - ((100 * 196) / 128) / 2)
            << "the next sweep draws at the new scale";
    }
}

} // namespace
} // namespace torvane
