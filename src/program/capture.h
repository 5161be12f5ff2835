// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/acquisition/port.h"
#include "program/capture_clock.h"
#include "program/command_line.h"
#include "program/stop_signal_catch.h"

namespace torvane {

// Samples the frames of --capture FILE (--frames, --calibrate, --timing, paced as the command line
// asks) on the open port, each after the usual pause between frames and with the spin edit's
// start value, and writes them as FileReplacement does: replaced whole at the end, or for the
// logger (--measure) line by line; a file that cannot be written or a refused port ends with
// status 1 and one line on standard error, the target left as it was. With --trigger normal or
// single, only the frames that trigger at the command line's level and synchro, at the time base
// of a ScopeState after resetToDefaults, are written, counted by --frames and numbered; the others
// are sampled and dropped. A stop signal caught by stopSignals ends the capture after the frame in
// progress, with the frames complete so far written, or, before the first written, with nothing
// written at all and status 0; it also ends the wait for a FIFO's reader. Needs no application
// object and no display. The result is the program's exit status.
//
// The logger's lines end with the wall clock read as the frame started. With --every, the first
// line's frame starts the schedule of LoggerSchedule, and every later line's frame is sampled as
// the capture clock's sleep reaches its moment on the frames' time line, without the pause; in
// normal mode, the first frame that triggers from that moment on. --frames counts the lines, and
// a stop during a sleep ends the capture at once, as after a frame.
int runCapture(Port& port, const CommandLine& commandLine, StopSignalCatch& stopSignals,
               CaptureClock& captureClock);
// On the system's clocks, the sleeps ended by stopSignals.
int runCapture(Port& port, const CommandLine& commandLine, StopSignalCatch& stopSignals);

} // namespace torvane
