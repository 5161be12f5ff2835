// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdlib>

namespace torvane::testing {

// While it stands, the programs a test starts find no display: no X11 or Wayland display and no
// platform chosen. When it goes, they run on the offscreen platform again, as the tests' own
// environment has them.
class WithoutADisplay {
public:
    WithoutADisplay()
    {
        for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
            ::unsetenv(variable);
        }
    }
    ~WithoutADisplay() { ::setenv("QT_QPA_PLATFORM", "offscreen", 1); }
    WithoutADisplay(const WithoutADisplay&) = delete;
    WithoutADisplay& operator=(const WithoutADisplay&) = delete;
};

} // namespace torvane::testing
