// SPDX-License-Identifier: GPL-3.0-or-later
// The real program given, as its ppdev device, files that are no parallel port: the window opens,
// the refusal's reason is printed once, and nothing of the file stays open in the running
// program.
#include "support/program.h"

#include <csignal>
#include <dirent.h>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// What the descriptors of the process point to, by descriptor number.
std::map<std::string, std::string> openFiles(pid_t pid)
{
    std::map<std::string, std::string> targets;
    const std::string folder = "/proc/" + std::to_string(pid) + "/fd";
    DIR* descriptors = ::opendir(folder.c_str());
    if (descriptors == nullptr) {
        return targets;
    }
    while (const dirent* entry = ::readdir(descriptors)) {
        char target[4096];
        const std::string link = folder + "/" + entry->d_name;
        const ssize_t length = ::readlink(link.c_str(), target, sizeof target);
        if (length > 0) {
            targets.emplace(entry->d_name, std::string(target, static_cast<std::size_t>(length)));
        }
    }
    ::closedir(descriptors);
    return targets;
}

struct NotAPort {
    const char* name;
    std::string path; // empty: a regular file made for the test
};

class ParportGivenNoParallelPort : public ::testing::TestWithParam<NotAPort> {};

TEST_P(ParportGivenNoParallelPort, RefusesItOnceAndKeepsNothingOfItOpen)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    std::string path = GetParam().path;
    if (path.empty()) {
        path = folder.filePath("printout").toStdString();
        std::ofstream(path) << "not a port\n";
    }
    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("QT_QPA_PLATFORM", "offscreen");
    program.setProcessEnvironment(environment);
    program.setReadChannel(QProcess::StandardError);
    program.start(TORVANE_BINARY, {"--parport", QString::fromStdString(path)});
    ASSERT_TRUE(program.waitForStarted(10000));
    const QByteArray refusal = QByteArray("torvane: parallel port ") + path.c_str() +
                               " refused: not a character device of the ppdev driver";
    QByteArray errors;
    ASSERT_TRUE(torvane::testing::readErrorsUntil(program, errors, refusal))
        << "the refusal was not reported: " << errors.toStdString();
    // The program inherits the test's own descriptors that are not closed on exec (a shell may
    // leave /dev/null open on one): those are none of the program's doing.
    const auto inherited = openFiles(::getpid());
    for (const auto& [descriptor, target] : openFiles(static_cast<pid_t>(program.processId()))) {
        const auto same = inherited.find(descriptor);
        if (same != inherited.end() && same->second == target) {
            continue;
        }
        EXPECT_NE(target, path) << "the refused file is still open as descriptor " << descriptor;
    }
    EXPECT_FALSE(program.waitForFinished(300)) << "the window stays open after the refusal";
    ::kill(static_cast<pid_t>(program.processId()), SIGTERM);
    ASSERT_TRUE(program.waitForFinished(10000));
    EXPECT_EQ(program.exitCode(), 0);
    errors += program.readAllStandardError();
    EXPECT_EQ(errors.count(refusal), 1) << errors.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Files, ParportGivenNoParallelPort,
                         ::testing::Values(NotAPort{"ARegularFile", ""},
                                           NotAPort{"AnotherCharacterDevice", "/dev/null"},
                                           NotAPort{"AFolder", "/tmp"}),
                         [](const ::testing::TestParamInfo<NotAPort>& file) {
                             return std::string(file.param.name);
                         });

} // namespace
