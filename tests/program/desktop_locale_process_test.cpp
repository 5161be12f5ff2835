// SPDX-License-Identifier: GPL-3.0-or-later
// The real program started from a desktop whose LANG and LC_ALL name its locale, which the
// application object hands to the C library: the --timing line keeps its decimal point.
#include "support/c_locale.h"

#include <csignal>

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>

#include <gtest/gtest.h>

namespace {

class DesktopLocaleProgram : public ::testing::TestWithParam<const char*> {};

TEST_P(DesktopLocaleProgram, WritesTheTimingLineWithAPoint)
{
    {
        const torvane::testing::ScopedCLocale installed(GetParam());
        TORVANE_REQUIRE_LOCALE(installed);
    }
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    environment.insert("LANG", GetParam());
    environment.insert("LC_ALL", GetParam());
    program.setProcessEnvironment(environment);
    program.setReadChannel(QProcess::StandardError);
    program.start(TORVANE_BINARY, {"--simulate", "--access-time", "0", "--timing"});
    ASSERT_TRUE(program.waitForStarted(10000)) << "the program did not start";
    QByteArray errors;
    const QDeadlineTimer deadline(20000);
    while (!errors.contains(" late samples\n") && !errors.contains(" late sample\n") &&
           program.waitForReadyRead(deadline.remainingTime())) {
        errors += program.readAllStandardError();
    }
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    EXPECT_TRUE(program.waitForFinished(10000)) << "SIGTERM did not end the program within 10 s";

    // The toolkit may print warnings of its own on the way.
    static const QRegularExpression timing(
        "^torvane: frame sampled in [0-9]+\\.[0-9]{3} ms, [0-9]+\\.[0-9]{2} us per sample, [0-9]+ "
        "late samples?$",
        QRegularExpression::MultilineOption);
    EXPECT_TRUE(timing.match(QString::fromUtf8(errors)).hasMatch()) << errors.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Desktops, DesktopLocaleProgram,
                         ::testing::ValuesIn(torvane::testing::kDesktopLocales),
                         torvane::testing::localeTestName);

} // namespace
