// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window/torvane_application.h"

#include <memory>

namespace torvane {

// Builds the application object, which connects to the display. A toolkit that reaches no
// display (DISPLAY unset or naming no server, a Wayland socket that is not there, -platform naming
// a plugin that is not installed) prints a few lines of its own, the last one telling to reinstall
// the program, and aborts with status 134. Here the process ends instead with one line on standard
// error, "torvane: cannot reach a display: REASON; --capture works without one", and status 1.
// The toolkit alone knows which platform plugin it tries and whether it connects, so nothing is
// guessed beforehand: its fatal message, which comes from the constructor, is caught. The
// toolkit's messages while it connects are held back meanwhile: on success they are printed as
// they would have been, on failure they give REASON. argc must outlive the application object.
std::unique_ptr<TorvaneApplication> reachDisplay(int& argc, char** argv);

} // namespace torvane
