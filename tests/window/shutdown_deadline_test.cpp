// SPDX-License-Identifier: GPL-3.0-or-later
// Every way of ending the program, arriving at the awkward moments: during the pause between
// frames, while the display is frozen, and while the error box of a refused port stands open.
// Each must end the run with status 0 within the rest of the current pause, one frame's sampling
// and drawing, the 40 ms close wait and 100 ms more. The deadline is what the user waits for
// after asking to quit, so it is measured here on the real window with a real-time converter.
#include "ports/direct_io_port.h"
#include "ports/monotonic_clock.h"
#include "ports/parport_port.h"
#include "ports/simulated_converter.h"
#include "program/stop_signals.h"
#include "support/bounded_run.h"
#include "support/stop_request.h"
#include "support/watched_port.h"
#include "support/window_system.h"
#include "widgets/screen_view.h"
#include "widgets/speed_button.h"
#include "window/error_box.h"
#include "window/tform1.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <tuple>
#include <unistd.h>

#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QWindow>
#include <QtTest/QTest>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr int kLongestPausePosition = 100; // the slider's end: a pause of one second
constexpr Milliseconds kPauseAtEnd{1000.0};
constexpr Milliseconds kCloseWait{40.0};
constexpr Milliseconds kGrace{100.0};
// The test machine's own scheduling, under the sanitizers and beside other tests, on top of the
// deadline. Far below a second pause, which a stop that waited for another frame would add.
constexpr Milliseconds kSchedulingAllowance{150.0};
constexpr Milliseconds kIntoThePause{200.0};
constexpr Milliseconds kIntoTheFreeze{200.0};
// How long a test waits for the moment it stops at, and for the program to end after it.
constexpr std::chrono::milliseconds kPollLimit{10000};
constexpr std::chrono::milliseconds kRunLimit{20000};

// The simulated converter on the real clock, with every access timed: a frame takes its 72,800
// accesses at the default access time, that of a real printer port.
class TimedConverter {
public:
    TimedConverter()
    {
        port.beforeAccess = [this](long access) { note(access); };
    }

    long accesses() const { return port.accesses(); }

    SimulatedConverter converter{SignalSettings{}, kDefaultAccessTime,
                                 std::make_unique<MonotonicClock>()};
    testing::WatchedPort port{converter};
    Clock::time_point lastAccess;
    Milliseconds lastFrame{0.0}; // from the first access of the last whole frame to its last

private:
    void note(long access)
    {
        const Clock::time_point now = Clock::now();
        if (access % kAccessesPerFrame == 0) {
            frameStart_ = now;
        }
        lastAccess = now;
        if ((access + 1) % kAccessesPerFrame == 0) {
            lastFrame = now - frameStart_;
        }
    }

    Clock::time_point frameStart_;
};

using testing::requestStop;
using testing::Stop;

struct StopWay {
    const char* name;
    Stop stop;
};

void PrintTo(const StopWay& way, std::ostream* out)
{
    *out << way.name;
}

const StopWay kEveryStop[] = {
    {"CloseBox", Stop::CloseBox}, {"Quitter", Stop::Quitter}, {"SIGTERM", Stop::Sigterm},
    {"SIGINT", Stop::Sigint},     {"SIGHUP", Stop::Sighup},
};

// The window, its display loop and the stop signals, as the program entry sets them up.
class ShutdownTest {
protected:
    ShutdownTest()
    {
        QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
        QObject::connect(&stopSignals, &StopSignals::stopRequested, qApp,
                         &QApplication::closeAllWindows);
    }
    ~ShutdownTest()
    {
        setErrorReporter(nullptr);
        QLocale::setDefault(QLocale::c());
    }

    // Runs the application until it ends; poll is called at every turn of the message pumping
    // until it returns true, which must come within kPollLimit. Gives the exit status.
    static int run(TForm1& form, const std::string& waitedFor, const std::function<bool()>& poll)
    {
        QTimer poller;
        const Clock::time_point pollDeadline = Clock::now() + kPollLimit;
        QObject::connect(&poller, &QTimer::timeout, [&] {
            if (poll()) {
                poller.stop();
            } else if (Clock::now() >= pollDeadline) {
                poller.stop();
                ADD_FAILURE() << "waited " << kPollLimit.count() << " ms for " << waitedFor;
                testing::endTheRun(form);
            }
        });
        form.showCentred();
        poller.start(0);
        return testing::execBounded(form, kRunLimit, "the program to end after " + waitedFor);
    }

    StopSignalCatch stopSignalCatch;
    StopSignals stopSignals{stopSignalCatch};
};

class StopDuringThePause : public ShutdownTest, public ::testing::TestWithParam<StopWay> {};

TEST_P(StopDuringThePause, EndsAfterTheRestOfThePauseAndOneFrame)
{
    std::vector<QString> boxes;
    setErrorReporter(
        [&](const QString&, const QString& text, const QString&) { boxes.push_back(text); });
    TimedConverter timed;
    TForm1 form(timed.port, {});
    form.TrackBar1->setValue(kLongestPausePosition);
    Clock::time_point requested;
    Milliseconds restOfPause{0.0};
    long accessesAtRequest = 0;
    const int status = run(form, "a frame and 200 ms of the next pause", [&] {
        // Once a frame has been sampled and the next pause has run for a while.
        if (timed.accesses() < kAccessesPerFrame ||
            Clock::now() - timed.lastAccess < kIntoThePause) {
            return false;
        }
        requested = Clock::now();
        restOfPause = kPauseAtEnd - (requested - timed.lastAccess);
        accessesAtRequest = timed.accesses();
        requestStop(form, GetParam().stop);
        return true;
    });
    const Milliseconds took = Clock::now() - requested;

    EXPECT_EQ(status, 0);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(form.etat.arret);
    EXPECT_TRUE(boxes.empty());
    // The sweep in progress samples its frame, whole, and is the last.
    EXPECT_EQ(timed.accesses() - accessesAtRequest, kAccessesPerFrame);
    const Milliseconds deadline = restOfPause + timed.lastFrame + kCloseWait + kGrace;
    EXPECT_LE(took, deadline + kSchedulingAllowance)
        << "the stop took " << took.count() << " ms; rest of the pause " << restOfPause.count()
        << " ms, frame " << timed.lastFrame.count() << " ms";
}

INSTANTIATE_TEST_SUITE_P(EveryStop, StopDuringThePause, ::testing::ValuesIn(kEveryStop),
                         [](const auto& way) { return std::string(way.param.name); });

class StopWhileFrozen : public ShutdownTest, public ::testing::TestWithParam<StopWay> {};

TEST_P(StopWhileFrozen, EndsAtTheNextSweepsEnd)
{
    std::vector<QString> boxes;
    setErrorReporter(
        [&](const QString&, const QString& text, const QString&) { boxes.push_back(text); });
    TimedConverter timed;
    TForm1 form(timed.port, {});
    form.TrackBar1->setValue(kLongestPausePosition);
    Clock::time_point frozen;
    Clock::time_point requested;
    long accessesAtRequest = 0;
    const int status = run(form, "a frame, then 200 ms of the frozen display", [&] {
        if (timed.accesses() < kAccessesPerFrame) {
            return false;
        }
        if (!form.etat.pause) {
            testing::clickThroughTheWindow(form.Capture);
            frozen = Clock::now();
            return false;
        }
        if (Clock::now() - frozen < kIntoTheFreeze) {
            return false;
        }
        requested = Clock::now();
        accessesAtRequest = timed.accesses();
        requestStop(form, GetParam().stop);
        return true;
    });
    const Milliseconds took = Clock::now() - requested;

    EXPECT_EQ(status, 0);
    EXPECT_FALSE(form.isVisible());
    EXPECT_TRUE(boxes.empty());
    EXPECT_EQ(timed.accesses(), accessesAtRequest) << "a frozen display samples nothing";
    EXPECT_LE(took, kCloseWait + kGrace + kSchedulingAllowance)
        << "the stop took " << took.count() << " ms";
}

INSTANTIATE_TEST_SUITE_P(EveryStop, StopWhileFrozen, ::testing::ValuesIn(kEveryStop),
                         [](const auto& way) { return std::string(way.param.name); });

// The refused ports, each of which stops the display loop at the first access and opens the
// modal error box.
struct Refusal {
    const char* name;
    std::function<std::unique_ptr<Port>()> open;
    const char* reason; // how the reason beneath the box's text begins
};

void PrintTo(const Refusal& refusal, std::ostream* out)
{
    *out << refusal.name;
}

const Refusal kRefusals[] = {
    {"DirectIoDenied",
     [] {
         return std::make_unique<DirectIoPort>(
             IoPermission{false, "ioperm: Operation not permitted", EPERM});
     },
     "L'accès direct au port 0x378 est refusé"},
    {"DirectIoAbsent",
     [] {
         return std::make_unique<DirectIoPort>(
             IoPermission{false, "ioperm: Function not implemented", ENOSYS});
     },
     "Ce système n'offre pas l'accès direct aux ports"},
    {"ParportMissing", [] { return std::make_unique<ParportPort>("/dev/torvane-no-such-port"); },
     "Le périphérique /dev/torvane-no-such-port n'existe pas"},
    {"ParportUnclaimable", [] { return std::make_unique<ParportPort>("/dev/null"); },
     "/dev/null n'est pas un port parallèle du pilote ppdev"},
};

QMessageBox* openErrorBox()
{
    return qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
}

class SignalWhileTheErrorBoxIsOpen : public ShutdownTest,
                                     public ::testing::TestWithParam<std::tuple<Refusal, StopWay>> {
};

TEST_P(SignalWhileTheErrorBoxIsOpen, ClosesTheBoxAndEndsTheProgram)
{
    const Refusal& refusal = std::get<0>(GetParam());
    const StopWay& way = std::get<1>(GetParam());
    const std::unique_ptr<Port> port = refusal.open();
    ::testing::internal::CaptureStderr(); // the port's one line about the refusal
    TForm1 form(*port, {});
    Clock::time_point requested;
    QString boxText;
    QString boxReason;
    const int status = run(form, "the error box", [&] {
        QMessageBox* box = openErrorBox();
        if (box == nullptr) {
            return false;
        }
        boxText = box->text();
        boxReason = box->informativeText();
        requested = Clock::now();
        requestStop(form, way.stop);
        return true;
    });
    const Milliseconds took = Clock::now() - requested;
    ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(status, 0);
    EXPECT_EQ(boxText, "Instruction privilégiée.");
    EXPECT_TRUE(boxReason.startsWith(QString::fromUtf8(refusal.reason))) << boxReason.toStdString();
    EXPECT_EQ(openErrorBox(), nullptr);
    EXPECT_FALSE(form.isVisible());
    EXPECT_LE(took, kCloseWait + kGrace + kSchedulingAllowance)
        << "the stop took " << took.count() << " ms";
}

INSTANTIATE_TEST_SUITE_P(EveryRefusal, SignalWhileTheErrorBoxIsOpen,
                         ::testing::Combine(::testing::ValuesIn(kRefusals),
                                            ::testing::Values(StopWay{"SIGTERM", Stop::Sigterm},
                                                              StopWay{"SIGINT", Stop::Sigint},
                                                              StopWay{"SIGHUP", Stop::Sighup})),
                         [](const auto& param) {
                             return std::string(std::get<0>(param.param).name) + "_" +
                                    std::get<1>(param.param).name;
                         });

class WindowStopWhileTheErrorBoxIsOpen
    : public ShutdownTest,
      public ::testing::TestWithParam<std::tuple<Refusal, StopWay>> {};

// The box comes once. It is modal: "Quitter" does nothing while it stands open; once OK has
// closed it, the window is usable (a click on the screen moves T1) and the stop works.
TEST_P(WindowStopWhileTheErrorBoxIsOpen, WorksOnceTheBoxIsClosed)
{
    const Refusal& refusal = std::get<0>(GetParam());
    const StopWay& way = std::get<1>(GetParam());
    const std::unique_ptr<Port> port = refusal.open();
    ::testing::internal::CaptureStderr();
    TForm1 form(*port, {});
    int boxesSeen = 0;
    bool quitterIgnored = false;
    Clock::time_point requested;
    const int status = run(form, "the error box, then its closing", [&] {
        if (QMessageBox* box = openErrorBox()) {
            ++boxesSeen;
            testing::clickThroughTheWindow(form.Quitter);
            quitterIgnored = form.isVisible() && !form.etat.arret && openErrorBox() == box;
            testing::clickThroughTheWindow(box->button(QMessageBox::Ok));
            return false;
        }
        if (boxesSeen == 0) {
            return false;
        }
        testing::clickThroughTheWindow(form.Image1);
        requested = Clock::now();
        requestStop(form, way.stop);
        return true;
    });
    const Milliseconds took = Clock::now() - requested;
    ::testing::internal::GetCapturedStderr();

    EXPECT_EQ(status, 0);
    EXPECT_EQ(boxesSeen, 1);
    EXPECT_TRUE(quitterIgnored);
    EXPECT_EQ(form.etat.curseurT1, form.Image1->rect().center().x());
    EXPECT_FALSE(form.isVisible());
    EXPECT_LE(took, kCloseWait + kGrace + kSchedulingAllowance)
        << "the stop took " << took.count() << " ms";
}

INSTANTIATE_TEST_SUITE_P(EveryRefusal, WindowStopWhileTheErrorBoxIsOpen,
                         ::testing::Combine(::testing::ValuesIn(kRefusals),
                                            ::testing::Values(StopWay{"CloseBox", Stop::CloseBox},
                                                              StopWay{"Quitter", Stop::Quitter})),
                         [](const auto& param) {
                             return std::string(std::get<0>(param.param).name) + "_" +
                                    std::get<1>(param.param).name;
                         });

} // namespace
} // namespace torvane
