// SPDX-License-Identifier: GPL-3.0-or-later
// The real program's window started where no display can be reached: one line that says so, and
// status 1, instead of the toolkit's abort.
#include "support/program.h"
#include "support/without_a_display.h"

#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace torvane {
namespace {

struct Unreachable {
    const char* name;
    std::vector<std::string> options;
    std::vector<std::string> environment;
    std::string reason; // what the line gives between "display: " and "; --capture"
};

class WindowWithoutADisplay : public ::testing::TestWithParam<Unreachable> {
protected:
    testing::WithoutADisplay withoutADisplay;
};

TEST_P(WindowWithoutADisplay, SaysSoInOneLineAndEndsWithStatus1)
{
    // As root the test runs the program as the unprivileged user, whose line would otherwise
    // follow the one of a run as root; the user's own runtime folder keeps Wayland quiet.
    static const testing::ProgramCopy copy;
    ASSERT_TRUE(copy.copied());
    QTemporaryDir runtime;
    ASSERT_TRUE(runtime.isValid());
    std::optional<testing::Identity> as;
    if (::geteuid() == 0) {
        as = testing::Identity{testing::kNobodyUid, testing::kNogroupGid};
        ASSERT_EQ(::chown(QFile::encodeName(runtime.path()).constData(), as->uid, as->gid), 0);
    }
    std::vector<std::string> argv{copy.bytes(), "--simulate"};
    argv.insert(argv.end(), GetParam().options.begin(), GetParam().options.end());
    std::vector<std::string> environment = GetParam().environment;
    environment.push_back("XDG_RUNTIME_DIR=" + runtime.path().toStdString());

    const testing::Ended ended = testing::runToEnd(argv, environment, as);
    ASSERT_TRUE(ended.exited) << "ended by a signal, not of itself: " << ended.err;
    EXPECT_EQ(ended.status, 1) << ended.err;
    EXPECT_EQ(ended.out, "");
    EXPECT_EQ(ended.err, "torvane: cannot reach a display: " + GetParam().reason +
                             "; --capture works without one\n");
}

INSTANTIATE_TEST_SUITE_P(
    Displays, WindowWithoutADisplay,
    ::testing::Values(
        Unreachable{"None", {}, {}, "neither DISPLAY nor WAYLAND_DISPLAY is set"},
        Unreachable{"AnX11ThatIsNotThere",
                    {},
                    {"DISPLAY=:4711", "XAUTHORITY=/nonexistent"},
                    "could not connect to display :4711"},
        Unreachable{"AWaylandThatIsNotThere",
                    {},
                    {"QT_QPA_PLATFORM=wayland", "WAYLAND_DISPLAY=torvane-none"},
                    "Failed to create wl_display (No such file or directory)"},
        Unreachable{"APlatformPluginThatIsNotInstalled",
                    {"-platform", "torvane-no-such-plugin"},
                    {},
                    "Could not find the Qt platform plugin \"torvane-no-such-plugin\" in \"\""}),
    [](const ::testing::TestParamInfo<Unreachable>& display) {
        return std::string(display.param.name);
    });

} // namespace
} // namespace torvane
