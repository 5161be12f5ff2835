// SPDX-License-Identifier: GPL-3.0-or-later
// How long the pause between frames lasts: 10 ms until the pause slider is first moved, whatever
// it shows, then its position × 10 ms; and a stop that comes during the pause neither cuts it short
// nor starts it again: the loop ends after the rest of it and that one frame. The pause runs on
// the machine's own clock, so each length is held from below, which a busy machine can only
// lengthen, and from above only where the length a fault would give lies far beyond it.
#include "support/bounded_run.h"
#include "support/french_settings.h"
#include "support/recording_port.h"
#include "support/stop_request.h"
#include "widgets/readout_panel.h"
#include "widgets/speed_button.h"
#include "widgets/spin_edit.h"
#include "window/tform1.h"

#include <chrono>
#include <cstddef>
#include <ostream>
#include <string>
#include <vector>

#include <QTimer>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using Clock = std::chrono::steady_clock;
using std::chrono::milliseconds;

// What a busy machine may add to a length measured here; far below the 300 ms or more between a
// length and the one each fault below would give.
constexpr milliseconds kLoadAllowance{250};

using testing::RecordingPort;

// The pause of the form's next frame: from the start of its acquisition to its first access.
Clock::duration pauseOfTheNextFrame(TForm1& form, RecordingPort& port)
{
    port.accesses.clear();
    const Clock::time_point begun = Clock::now();
    form.acquisition();
    EXPECT_EQ(port.accesses.size(), static_cast<std::size_t>(kAccessesPerFrame));
    return port.accesses.empty() ? Clock::duration{} : port.accesses.front().at - begun;
}

class PauseLength : public ::testing::Test {
protected:
    testing::FrenchSettings settings;
    RecordingPort port;
};

// The pause slider, moved with its keys or not at all: its readout, and the pause of the next
// frame.
TEST_F(PauseLength, TenMillisecondsUntilTheSliderFirstMovesThenItsPosition)
{
    struct Moves {
        const char* what;
        std::vector<Qt::Key> keys;
        int position;
        QString readout;
        milliseconds pause;
    };
    const std::vector<Moves> histories{
        {"never moved, though it shows 0", {}, 0, "0,1", milliseconds(10)},
        {"three Page Up",
         {Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_PageUp},
         30,
         "0,30",
         milliseconds(300)},
        {"three Page Up, then Home",
         {Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_PageUp, Qt::Key_Home},
         0,
         "0,00",
         milliseconds(0)},
        {"one Right, a line step of 10", {Qt::Key_Right}, 10, "0,10", milliseconds(100)},
    };
    for (const Moves& history : histories) {
        SCOPED_TRACE(history.what);
        TForm1 form(port, {});
        // No countdown: the frame's sampling takes next to nothing beside the pause.
        form.SpinEdit1->setValue(-1000);
        for (const Qt::Key key : history.keys) {
            QTest::keyClick(form.TrackBar1, key);
        }
        EXPECT_EQ(form.TrackBar1->value(), history.position);
        EXPECT_EQ(form.Panel7->text(), history.readout);
        const Clock::duration pause = pauseOfTheNextFrame(form, port);
        EXPECT_GE(pause, history.pause);
        EXPECT_LT(pause, history.pause + kLoadAllowance);
    }
}

struct StopArrival {
    const char* name;
    testing::Stop stop;
    bool frozen;
};

void PrintTo(const StopArrival& arrival, std::ostream* out)
{
    *out << arrival.name;
}

class StopDuringThePause : public PauseLength, public ::testing::WithParamInterface<StopArrival> {
protected:
    TForm1 form{port, {}};
};

// The display loop with a pause of one second, stopped 600 ms into it; frozen, it has no pause
// and samples nothing. The close request's own wait is 40 ms.
TEST_P(StopDuringThePause, EndsTheLoopAfterTheRestOfThePauseAndItsFrame)
{
    constexpr milliseconds kPause{1000};
    constexpr milliseconds kStopAfter{600};
    constexpr milliseconds kCloseWait{40};
    ASSERT_TRUE(testing::showWithTheLoopEnded(form));
    form.etat.arret = false;
    form.SpinEdit1->setValue(-1000);
    form.TrackBar1->setValue(100);
    if (GetParam().frozen) {
        form.Capture->click();
    }
    Clock::time_point requested;
    Clock::time_point handled;
    QTimer::singleShot(kStopAfter, &form, [&] {
        requested = Clock::now();
        testing::requestStop(form, GetParam().stop);
        handled = Clock::now();
    });
    // Should the stop be lost, the loop still ends, and the test fails.
    QTimer::singleShot(kPause * 5, &form, [&] {
        ADD_FAILURE() << "the display loop still ran 5 s after its start";
        form.etat.arret = true;
    });
    const testing::Watchdog watchdog(kPause * 20, "the display loop to end after the stop");
    port.accesses.clear();
    const Clock::time_point begun = Clock::now();
    form.balayage();
    const Clock::time_point ended = Clock::now();

    EXPECT_TRUE(form.etat.arret);
    EXPECT_FALSE(form.isVisible());
    EXPECT_GE(handled - requested, kCloseWait) << "the close request's wait";
    EXPECT_LT(handled - requested, kCloseWait + kLoadAllowance) << "the close request's wait";
    if (GetParam().frozen) {
        EXPECT_EQ(port.accesses.size(), 0U) << "a frozen display samples nothing";
        EXPECT_LT(ended - handled, kLoadAllowance) << "the loop went on after the stop";
        return;
    }
    ASSERT_EQ(port.accesses.size(), static_cast<std::size_t>(kAccessesPerFrame))
        << "the frame of that pause, and no other";
    const Clock::duration pause = port.accesses.front().at - begun;
    EXPECT_GE(pause, kPause) << "the stop cut the pause short";
    EXPECT_LT(pause, kPause + kStopAfter) << "the stop started the pause again";
    EXPECT_LT(ended - port.accesses.back().at, kLoadAllowance)
        << "the loop went on after the frame";
}

INSTANTIATE_TEST_SUITE_P(
    Stops, StopDuringThePause,
    ::testing::Values(StopArrival{"QuitterDuringThePause", testing::Stop::Quitter, false},
                      StopArrival{"CloseBoxDuringThePause", testing::Stop::CloseBox, false},
                      StopArrival{"QuitterWhileFrozen", testing::Stop::Quitter, true},
                      StopArrival{"CloseBoxWhileFrozen", testing::Stop::CloseBox, true}),
    [](const ::testing::TestParamInfo<StopArrival>& arrival) {
        return std::string(arrival.param.name);
    });

} // namespace
} // namespace torvane
