// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdlib>
#include <string_view>

namespace torvane::testing {

// CI says so with TORVANE_CI, having installed every tool and locale the tests use: there a
// test that lacks one fails instead of skipping.
inline bool runningInCi()
{
    const char* ci = std::getenv("TORVANE_CI");
    return ci != nullptr && std::string_view(ci) != "" && std::string_view(ci) != "0";
}

} // namespace torvane::testing
