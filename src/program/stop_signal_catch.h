// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace torvane {

// Catches SIGINT, SIGTERM and SIGHUP for as long as it lives, so that a terminal's Ctrl+C, kill or
// a session logout ends the program the clean way instead of at once. Made before anything can
// wait, so that no stop finds the default action. The handler only sets a flag and writes a byte
// to a pipe, which an event loop can watch. One instance at a time; the signals get their default
// actions back when it ends.
class StopSignalCatch {
public:
    StopSignalCatch();
    ~StopSignalCatch();

    StopSignalCatch(const StopSignalCatch&) = delete;
    StopSignalCatch& operator=(const StopSignalCatch&) = delete;

    // From now on a stop interrupts a system call that waits (it fails with EINTR) instead of
    // letting it go on: for a program without a window, whose only waits are its own. A window's
    // toolkit expects its calls to go on.
    void interruptWaits();

    // True once a stop signal has arrived.
    bool requested() const;
    // Readable once a stop signal has arrived, until drain() reads it empty.
    int wakeUpDescriptor() const;
    void drain();
};

} // namespace torvane
