// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/measure/fourier.h"

#include <string>

namespace torvane {

// A spectrum as comma-separated values for spreadsheets and scripts: UTF-8, LF line ends, the
// header "frequency_hz,magnitude_dbv,magnitude_vrms", then one line a bin from 0 Hz up: its
// frequency in hertz (3 decimals), its level in dBV (3 decimals) and in volts RMS (7 decimals).
// The numbers never depend on the regional settings: a point before the decimals, no grouping.
// A level of 0 V has an empty dBV field, its logarithm being minus infinity.
std::string spectreCsv(const SpectreVeff& spectre);

} // namespace torvane
