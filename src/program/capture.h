// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/port.h"
#include "program/command_line.h"

namespace torvane {

// Samples the frames of --capture FILE (--frames, --calibrate, --timing, paced as the command line
// asks) on the open port, each after the usual pause between frames and with the spin edit's
// start value, and writes them to the file whole, or nothing: a file that cannot be written or a
// refused port ends with status 1 and one line on standard error. SIGINT, SIGTERM and SIGHUP end
// the capture after the frame in progress, with the frames complete so far written. Needs no
// application object and no display. The result is the program's exit status.
int runCapture(Port& port, const CommandLine& commandLine);

} // namespace torvane
