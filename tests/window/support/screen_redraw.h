// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "window/tform1.h"

#include <Qt>

namespace torvane::testing {

// A click of the middle button on the screen: it redraws the screen and moves no cursor, so the
// memorised trace comes back in its own colour.
inline void redrawScreen(TForm1& form)
{
    form.image1MouseDown(Qt::MiddleButton, Qt::NoModifier, 10, 10);
}

} // namespace torvane::testing
