// SPDX-License-Identifier: GPL-3.0-or-later
// The real program started from a French, a German and an English desktop: the toolkit's own
// translations of the desktop's language are loaded, those its dialogs speak.
#include "support/program.h"

#include <chrono>
#include <csignal>
#include <fstream>
#include <regex>
#include <set>
#include <string>
#include <thread>

#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

namespace torvane {
namespace {

// The toolkit's translation files the process has mapped, as qtbase_fr.qm.
std::set<std::string> translationsMapped(pid_t pid)
{
    std::set<std::string> files;
    std::ifstream maps("/proc/" + std::to_string(pid) + "/maps");
    static const std::regex kTranslation("qtbase_[A-Za-z_]+\\.qm$");
    std::smatch found;
    for (std::string line; std::getline(maps, line);) {
        if (std::regex_search(line, found, kTranslation)) {
            files.insert(found.str());
        }
    }
    return files;
}

struct Desktop {
    const char* name;
    const char* locale;
    std::set<std::string> translations;
};

class ProgramOnADesktop : public ::testing::TestWithParam<Desktop> {};

TEST_P(ProgramOnADesktop, LoadsTheToolkitsTranslationsOfItsLanguage)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("LANG", GetParam().locale);
    environment.insert("LC_ALL", GetParam().locale);
    QProcess program;
    const QByteArray printed = testing::startUntilSampling(
        program, TORVANE_BINARY, {"--simulate", "--access-time", "0", "--timing"}, environment);
    ASSERT_TRUE(printed.contains("frame sampled")) << printed.toStdString();
    // The kernel lists the mappings a page at a time, and one that the running program makes
    // meanwhile can push a line past a reading: read again, for a few seconds, until they match.
    const auto pid = static_cast<pid_t>(program.processId());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    std::set<std::string> mapped = translationsMapped(pid);
    while (mapped != GetParam().translations && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        mapped = translationsMapped(pid);
    }
    EXPECT_EQ(mapped, GetParam().translations);
    ::kill(pid, SIGTERM);
    EXPECT_TRUE(program.waitForFinished(20000)) << "SIGTERM did not end the program within 20 s";
}

INSTANTIATE_TEST_SUITE_P(Desktops, ProgramOnADesktop,
                         ::testing::Values(Desktop{"French", "fr_FR.UTF-8", {"qtbase_fr.qm"}},
                                           Desktop{"German", "de_DE.UTF-8", {"qtbase_de.qm"}},
                                           Desktop{"English", "en_US.UTF-8", {"qtbase_en.qm"}}),
                         [](const ::testing::TestParamInfo<Desktop>& desktop) {
                             return std::string(desktop.param.name);
                         });

} // namespace
} // namespace torvane
