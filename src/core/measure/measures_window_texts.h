// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/display/voltage_cursors.h"
#include "core/measure/frame_measures.h"
#include "core/text/number_format.h"

#include <optional>
#include <string>

namespace torvane {

// What the measurement window shows, before it is put into words.
struct MeasuresShown {
    FrameMeasures trame;
    std::optional<double> vT1V; // the trace under each time cursor; empty where it shows no sample
    std::optional<double> vT2V;
    VoltageCursors curseurs;
};

// The values of the measurement window as texts, each with its unit, with the decimal separator
// of the regional settings: volts with two decimals, hertz and per cent with one, milliseconds
// with three; "----" where there is no value.
struct MeasuresWindowTexts {
    std::string vmax;
    std::string vmin;
    std::string vcc;
    std::string vmoy;
    std::string veff;
    std::string frequence;
    std::string periode;
    std::string rapportCyclique;
    std::string vT1;
    std::string vT2;
    std::string deltaV; // V(T2) − V(T1)
    std::string v1;
    std::string v2;
    std::string deltaV12; // V2 − V1
};

MeasuresWindowTexts measuresWindowTexts(const MeasuresShown& shown, const NumberFormat& format);

// A voltage as the window writes it: "4,56 V" under French settings.
std::string voltsText(std::optional<double> volts, const NumberFormat& format);

} // namespace torvane
