// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The ways a user or the desktop ends the program, sent to the real window as they arrive.
#include "widgets/speed_button.h"
#include "window/tform1.h"
#include "window_system.h"

#include <csignal>
#include <unistd.h>

#include <QWindow>

namespace torvane::testing {

enum class Stop { CloseBox, Quitter, Sigterm, Sigint, Sighup };

inline void requestStop(TForm1& form, Stop stop)
{
    switch (stop) {
    case Stop::CloseBox:
        // The window system's close request, as the close box sends it.
        form.windowHandle()->close();
        return;
    case Stop::Quitter:
        clickThroughTheWindow(form.Quitter);
        return;
    case Stop::Sigterm:
        ::kill(::getpid(), SIGTERM);
        return;
    case Stop::Sigint:
        ::kill(::getpid(), SIGINT);
        return;
    case Stop::Sighup:
        ::kill(::getpid(), SIGHUP);
        return;
    }
}

} // namespace torvane::testing
