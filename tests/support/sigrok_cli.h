// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// sigrok's command-line client, the real reader of the sessions this program writes.
#include "support/ci.h"
#include "support/run_to_end.h"

#include <cstdlib>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace torvane::testing {

// The client on the search path, as a user would start it.
inline std::optional<std::string> sigrokCliPath()
{
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::string candidate = (folder.empty() ? "." : folder) + "/sigrok-cli";
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return std::nullopt;
}

// Runs sigrok-cli with these arguments, for at most 30 s.
inline Ended runSigrokCli(const std::string& client, const std::vector<std::string>& arguments)
{
    std::vector<std::string> argv{client};
    argv.insert(argv.end(), arguments.begin(), arguments.end());
    return runToEnd(argv, {}, std::nullopt, std::chrono::seconds(30));
}

} // namespace torvane::testing

// Sets `variable` to the client's path, or ends the current test: a failure in CI, a skip
// elsewhere.
#define TORVANE_REQUIRE_SIGROK_CLI(variable)                                                       \
    const std::optional<std::string> variable##Found = ::torvane::testing::sigrokCliPath();        \
    if (!variable##Found) {                                                                        \
        if (::torvane::testing::runningInCi())                                                     \
            FAIL() << "sigrok-cli is not installed, though CI installs it";                        \
        GTEST_SKIP() << "sigrok-cli is not installed here: apt-get install sigrok-cli to run "     \
                        "this test";                                                               \
    }                                                                                              \
    const std::string variable = *variable##Found
