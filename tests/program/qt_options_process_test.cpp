// SPDX-License-Identifier: GPL-3.0-or-later
// The real program given Qt's own options beside its own, as every Qt program takes them: the
// application object takes them and the program runs. The environment names a GUI platform that
// does not exist, so the window appears only when -platform was taken from the command line.
#include <csignal>

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

struct QtOptions {
    const char* name;
    QStringList options;
};

const QtOptions kQtOptions[] = {
    {"Platform", {"-platform", "offscreen"}},
    {"PlatformWithTwoDashes", {"--platform", "offscreen"}},
    {"Style", {"-platform", "offscreen", "-style", "fusion"}},
    {"StyleWithAnEqualsSign", {"-platform", "offscreen", "-style=fusion"}},
    {"Display", {"-platform", "offscreen", "-display", ":1"}},
    {"ReverseAndWindowTitle", {"-reverse", "-qwindowtitle", "Scope", "-platform", "offscreen"}},
};

class QtOption : public ::testing::TestWithParam<QtOptions> {};

TEST_P(QtOption, IsTakenByTheApplicationObjectAndTheProgramRunsAndEndsOnSigterm)
{
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "no-such-platform");
    program.setProcessEnvironment(environment);
    program.setReadChannel(QProcess::StandardError);
    program.start(TORVANE_BINARY,
                  GetParam().options + QStringList{"--simulate", "--access-time", "0", "--timing"});
    ASSERT_TRUE(program.waitForStarted(10000)) << "the program did not start";
    QByteArray errors;
    const QDeadlineTimer deadline(20000);
    while (!errors.contains("frame sampled") &&
           program.waitForReadyRead(deadline.remainingTime())) {
        errors += program.readAllStandardError();
    }
    ASSERT_TRUE(errors.contains("frame sampled"))
        << "no frame sampled before the program ended or 20 s passed: " << errors.toStdString();
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(10000)) << "SIGTERM did not end the program within 10 s";
    EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(program.exitCode(), 0);
}

INSTANTIATE_TEST_SUITE_P(BesideTheProgramsOwn, QtOption, ::testing::ValuesIn(kQtOptions),
                         [](const ::testing::TestParamInfo<QtOptions>& options) {
                             return std::string(options.param.name);
                         });

} // namespace
