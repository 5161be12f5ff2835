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

// Turns the display loop `count` times, as the hidden window's tests turn it themselves: each turn
// takes a frame, or a roll's columns, and draws it.
inline void turns(TForm1& form, int count)
{
    for (int turn = 0; turn < count; ++turn) {
        form.tourDeBalayage();
    }
}

} // namespace torvane::testing
