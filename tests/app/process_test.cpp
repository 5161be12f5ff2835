// The real program, started as a user would start it, ended the ways a user or the system ends it.
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <csignal>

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
    while (!program.readAllStandardError().contains("frame sampled"))
        ASSERT_TRUE(program.waitForReadyRead(10000)) << "no frame was sampled";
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
    case SIGTERM: return "SIGTERM";
    case SIGINT: return "SIGINT";
    default: return "SIGHUP";
    }
}

INSTANTIATE_TEST_SUITE_P(TerminalAndSession, StopSignal, ::testing::Values(SIGTERM, SIGINT, SIGHUP),
                         signalName);

} // namespace
