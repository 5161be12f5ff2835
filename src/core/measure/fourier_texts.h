// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "core/measure/fourier.h"
#include "core/text/number_format.h"

#include <string>
#include <vector>

namespace torvane {

// The spectrum window's readouts as texts, with the decimal separator and the grouping of the
// regional settings: frequencies in hertz with one decimal ("1 000,0 Hz"), levels in dBV with two
// decimals and a sign ("+3,01 dBV", "-45,20 dBV"), in volts RMS with three ("1,414 V"), relative
// levels in dB with one decimal and a sign ("-9,5 dB"), the distortion in per cent with two
// decimals and in dB with one. A level of 0 V reads "-∞ dBV"; "----" stands where there is no
// value.
struct TextesSpectre {
    std::string frequencePic; // the strongest line's frequency
    std::string niveauPic;    // its level: "+3,01 dBV (1,414 V)"
    // One line a harmonic that the readouts list, in order from the second, each beside its rank:
    // "2 000,0 Hz  -45,2 dB".
    std::vector<std::string> harmoniques;
    std::string dht; // "0,55 % (-45,2 dB)"
};

TextesSpectre textesSpectre(const LecturesSpectre& lectures, const NumberFormat& format);

// The cursor's readout: the frequency and the level of the bin under it, "1 234,6 Hz  -40,21 dBV
// (0,010 V)".
std::string texteCurseurSpectre(double frequenceHz, double veffV, const NumberFormat& format);

} // namespace torvane
