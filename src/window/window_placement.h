// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QList>

class QWidget;

namespace torvane {

// Shows the side window `side`, a top-level window, beside the main window `main` where
// placeSideWindow puts it, clear of the main window's frame, on the main window's screen; moves
// the main window where the screen has no room for both otherwise. `open` are the other side
// windows already shown. A window manager frames the side window only once it is shown: until
// then its frame is taken to be as wide as the main window's, and it is placed again with its
// own frame when it is first drawn, where the two differ. Under Wayland the compositor places
// windows, and neither window is moved.
void showBeside(QWidget& main, QWidget& side, const QList<const QWidget*>& open);

} // namespace torvane
