// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/acquisition/trigger.h"
#include "core/files/frame_reading.h"
#include "core/scope_state.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace torvane {

// A reference trace: a frame saved earlier, or handed out, that comes back as the memorised trace.

// The most bytes read of a file. A session of 2800 samples takes some 12 KB and the first frame of
// a CSV file at most 100 KB: a longer CSV file is read this far, where its first frame has ended.
inline constexpr std::size_t kMaxReferenceBytes = std::size_t{1} << 20;

// The frame of a CSV file written by this program or of a sigrok session, told apart by their
// contents, not their names (frame_csv_reading.h, sigrok_session.h).
FrameReading readReferenceTrace(std::string_view bytes);

// The same from the file at path. A file that cannot be read, is empty or is not a plain file is
// refused with the reason in French.
FrameReading readReferenceFile(const std::string& path);

// Puts the frame's trace into traceMemoire as a sweep of the display loop, paused on that frame,
// would have: its trigger searched with the current level and trigger settings, its points 0..1600
// mapped with the current position and volts per division. A frame of fewer samples than a full one
// has only the points of its samples (pointsMemoire): its trigger is searched among them, and with
// none found the trace starts at its first sample. The trace is marked as a reference
// (referenceChargee), which the sweeps of a pause under way leave in place. Nothing else of the
// state changes: the frame on screen, its trace and its trigger stay as they are.
void memoriseTrame(ScopeState& etat, const Synchro& synchro, const FrameSamples& trame);

} // namespace torvane
