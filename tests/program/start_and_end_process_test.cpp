// SPDX-License-Identifier: GPL-3.0-or-later
// The real program, started as a user would start it, ended the ways a user or the system ends it.
#include "support/program.h"

#include <csignal>
#include <grp.h>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace {

// Starts the program on the simulated converter and waits until it has sampled a frame.
void startSampling(QProcess& program)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(environment);
    program.setReadChannel(QProcess::StandardError);
    program.start(TORVANE_BINARY, {"--simulate", "--access-time", "0", "--timing"});
    ASSERT_TRUE(program.waitForStarted(10000));
    QByteArray printed;
    ASSERT_TRUE(torvane::testing::readErrorsUntil(program, printed, "frame sampled"))
        << "no frame was sampled: " << printed.toStdString();
}

class StopSignal : public ::testing::TestWithParam<int> {};

TEST_P(StopSignal, EndsTheProgramCleanlyWithStatusZero)
{
    QProcess program;
    startSampling(program);
    ::kill(static_cast<pid_t>(program.processId()), GetParam());
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

std::string signalName(const ::testing::TestParamInfo<int>& signal)
{
    switch (signal.param) {
    case SIGTERM:
        return "SIGTERM";
    case SIGINT:
        return "SIGINT";
    default:
        return "SIGHUP";
    }
}

INSTANTIATE_TEST_SUITE_P(TerminalAndSession, StopSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         signalName);

// Direct I/O in a process without any privilege: the window opens, the first frame is refused
// with the reason on standard error, the error box stands open and a stop signal still ends
// the program cleanly.
TEST(RefusedDirectIo, ReportsTheReasonOnceAndStillEndsCleanly)
{
    const torvane::testing::ProgramCopy copy;
    ASSERT_TRUE(copy.copied());
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(environment);
    program.setChildProcessModifier([] {
        if (::geteuid() == 0 &&
            (::setgroups(0, nullptr) != 0 || ::setgid(torvane::testing::kNogroupGid) != 0 ||
             ::setuid(torvane::testing::kNobodyUid) != 0)) {
            ::_exit(125);
        }
    });
    program.setReadChannel(QProcess::StandardError);
    program.start(copy.path(), {});
    ASSERT_TRUE(program.waitForStarted(10000));
    const QByteArray refusal = "torvane: direct I/O at 0x378 refused: ioperm: ";
    QByteArray errors;
    ASSERT_TRUE(torvane::testing::readErrorsUntil(program, errors, refusal))
        << "the refusal was not reported: " << errors.toStdString();
    EXPECT_FALSE(program.waitForFinished(300)) << "the window stays open after the refusal";
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
    errors += program.readAllStandardError();
    EXPECT_EQ(errors.count("torvane:"), 1) << errors.data();
}

} // namespace
