// SPDX-License-Identifier: GPL-3.0-or-later
// The real program ended by the system's stop signals, while it samples frames and while the
// error box of a refused port stands open: it must exit with status 0 within the rest of the
// pause, one frame, the 40 ms close wait and 100 ms more, and leave nothing running.
#include "support/program.h"

#include <chrono>
#include <csignal>
#include <sys/prctl.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace torvane {
namespace {

using Clock = std::chrono::steady_clock;
using Milliseconds = std::chrono::duration<double, std::milli>;

constexpr Milliseconds kDefaultPause{10.0}; // the pause slider's start: one step of 10 ms
constexpr Milliseconds kCloseWait{40.0};
constexpr Milliseconds kGrace{100.0};
// The process's own exit (the window's destruction, a sanitizer's leak check) and the test
// machine's scheduling, on top of the deadline.
constexpr Milliseconds kExitAllowance{250.0};
constexpr Milliseconds kBoxOpening{300.0};

// The sampling time of the last frame the program reported with --timing.
Milliseconds lastFrameTime(const QByteArray& printed)
{
    static const QRegularExpression frame("frame sampled in ([0-9.]+) ms");
    Milliseconds last{0.0};
    auto matches = frame.globalMatch(QString::fromUtf8(printed));
    while (matches.hasNext()) {
        last = Milliseconds(matches.next().captured(1).toDouble());
    }
    return last;
}

enum class Moment { Sampling, ErrorBoxOpen };

struct StopCase {
    const char* name;
    Moment moment;
    int signal;
};

class ProgramStop : public ::testing::TestWithParam<StopCase> {
protected:
    // Orphans of the program would come to this process, where the test can see them.
    void SetUp() override { ::prctl(PR_SET_CHILD_SUBREAPER, 1, 0, 0, 0); }
};

TEST_P(ProgramStop, ExitsWithStatus0InTimeAndLeavesNothingRunning)
{
    const testing::ProgramCopy copy;
    QProcess program;
    Milliseconds deadline = kCloseWait + kGrace;
    if (GetParam().moment == Moment::Sampling) {
        // The converter at the default access time: frames take as long as on a real port.
        const QByteArray printed =
            testing::startUntilSampling(program, TORVANE_BINARY, {"--simulate", "--timing"});
        ASSERT_TRUE(printed.contains("frame sampled")) << printed.toStdString();
        deadline += kDefaultPause + lastFrameTime(printed);
    } else {
        // Direct I/O without any privilege: the first access is refused and the box opens.
        ASSERT_TRUE(copy.copied());
        program.setChildProcessModifier([] {
            if (::geteuid() == 0) {
                testing::becomeInChild({testing::kNobodyUid, testing::kNogroupGid});
            }
        });
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        program.setProcessEnvironment(environment);
        program.setReadChannel(QProcess::StandardError);
        program.start(copy.path(), QStringList{});
        ASSERT_TRUE(program.waitForStarted(10000));
        QByteArray printed;
        ASSERT_TRUE(testing::readErrorsUntil(program, printed, "refused"))
            << "the refusal was not reported: " << printed.toStdString();
        ASSERT_FALSE(program.waitForFinished(static_cast<int>(kBoxOpening.count())));
    }
    const auto pid = static_cast<pid_t>(program.processId());
    EXPECT_TRUE(testing::childrenOf(pid).empty());

    const Clock::time_point sent = Clock::now();
    ::kill(pid, GetParam().signal);
    ASSERT_TRUE(program.waitForFinished(20000));
    const Milliseconds took = Clock::now() - sent;

    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    EXPECT_LE(took, deadline + kExitAllowance)
        << "the program took " << took.count() << " ms to end, deadline " << deadline.count()
        << " ms";
    EXPECT_TRUE(testing::processGone(pid));
    EXPECT_TRUE(testing::childrenOf(::getpid()).empty()) << "something was left running";
}

INSTANTIATE_TEST_SUITE_P(
    SignalsAndMoments, ProgramStop,
    ::testing::Values(StopCase{"SIGTERM_WhileSampling", Moment::Sampling, SIGTERM},
                      StopCase{"SIGINT_WhileSampling", Moment::Sampling, SIGINT},
                      StopCase{"SIGHUP_WhileSampling", Moment::Sampling, SIGHUP},
                      StopCase{"SIGTERM_WithTheErrorBoxOpen", Moment::ErrorBoxOpen, SIGTERM},
                      StopCase{"SIGINT_WithTheErrorBoxOpen", Moment::ErrorBoxOpen, SIGINT},
                      StopCase{"SIGHUP_WithTheErrorBoxOpen", Moment::ErrorBoxOpen, SIGHUP}),
    [](const ::testing::TestParamInfo<StopCase>& stop) { return std::string(stop.param.name); });

} // namespace
} // namespace torvane
