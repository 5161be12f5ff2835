// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <chrono>

class QScreen;

namespace torvane {

// How late a timer of the message queue may end: its intervals are whole milliseconds.
inline constexpr std::chrono::milliseconds kTimerResolution{1};

// Waits on the message queue of the GUI thread without keeping the processor busy: returns once
// one turn of message processing has handled what arrived, or when `until` has passed, within
// kTimerResolution. Less than a millisecond before `until` it processes the pending messages once
// and returns at once.
void waitForMessages(std::chrono::steady_clock::time_point until);

// The time between two refreshes of the screen: the screen's own rate, 60 Hz where it is unknown.
std::chrono::steady_clock::duration refreshPeriod(const QScreen* screen);

} // namespace torvane
