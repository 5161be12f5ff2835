// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace torvane {

// F1: the help, in a box over the active window, captioned as the program's other boxes: what the
// mouse and the keys do on the screen, on the level strip and in the windows, and where the
// context menu opens. Modal, as the error box is: the display loop waits until it is closed.
void showHelp();

} // namespace torvane
