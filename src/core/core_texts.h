// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The texts of the core that the user reads, in French as the front panel: the message of a
// refused port access and the labels of the measurement readout around its numbers. UTF-8.
namespace torvane::texts {

inline constexpr char kInstructionPrivilegiee[] = "Instruction privilégiée";

// Status-bar panels 0 to 3: "T1 = 1,5", "T2 = 4", "T2 - T1 =  2,5 mS", "F = 400 Hz ".
inline constexpr char kReadoutT1[] = "T1 = ";
inline constexpr char kReadoutT2[] = "T2 = ";
inline constexpr char kReadoutDifference[] = "T2 - T1 =  ";
inline constexpr char kReadoutMs[] = " mS";
inline constexpr char kReadoutF[] = "F = ";
inline constexpr char kReadoutHz[] = " Hz ";
// In place of the frequency when both cursors stand in one column.
inline constexpr char kNoFrequency[] = "----";

} // namespace torvane::texts
