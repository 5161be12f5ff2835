// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/measure/fourier_texts.h"

#include "core/frame_units.h"
#include "core/text/core_texts.h"

#include <limits>

namespace torvane {

namespace {

constexpr char kHertzPicture[] = "#,0.0";
constexpr char kDbvPicture[] = "0.00";
constexpr char kVoltsPicture[] = "0.000";
constexpr char kDbPicture[] = "0.0";
constexpr char kPercentPicture[] = "0.00";
constexpr char kMinusInfinity[] = "-\u221E";
// Between the parts of a harmonic's line, and of the cursor's readout.
constexpr char kGap[] = "  ";

// The parts one after the other, appended to one string: GCC 12 at -O3 sees an overlap that
// cannot be in the insertions that operator+ makes when the string on its right is a temporary
// (-Wrestrict).
template <typename... Parts>
std::string joined(const Parts&... parts)
{
    std::string text;
    (text += ... += parts);
    return text;
}

std::string hertzText(double hz, const NumberFormat& format)
{
    return joined(FormatFloat(kHertzPicture, hz, format), " Hz");
}

// A level against a reference, with its sign either way: "+3,01", "-45,2". The logarithm of a
// level of 0 is minus infinity, which reads as such. Nothing that rounds to zero takes a sign.
std::string decibelText(double db, const char* picture, const char* unit,
                        const NumberFormat& format)
{
    if (db == -std::numeric_limits<double>::infinity()) {
        return joined(kMinusInfinity, unit);
    }
    const std::string number = FormatFloat(picture, db, format);
    const bool positive = db > 0.0 && number.find_first_of("123456789") != std::string::npos;
    return joined(positive ? "+" : "", number, unit);
}

std::string dbvText(double dbv, const NumberFormat& format)
{
    return decibelText(dbv, kDbvPicture, " dBV", format);
}

std::string dbText(double db, const NumberFormat& format)
{
    return decibelText(db, kDbPicture, " dB", format);
}

// "+3,01 dBV (1,414 V)".
std::string levelText(double dbv, double veffV, const NumberFormat& format)
{
    return joined(dbvText(dbv, format), " (", FormatFloat(kVoltsPicture, veffV, format), " V)");
}

} // namespace

TextesSpectre textesSpectre(const LecturesSpectre& lectures, const NumberFormat& format)
{
    TextesSpectre textes{.frequencePic = texts::kNoValue,
                         .niveauPic = texts::kNoValue,
                         .harmoniques = {},
                         .dht = texts::kNoValue};
    if (lectures.fondamentale) {
        const RaieSpectre& pic = *lectures.fondamentale;
        textes.frequencePic = hertzText(pic.frequenceHz, format);
        textes.niveauPic = levelText(pic.dbv, pic.veffV, format);
    }
    for (const HarmoniqueSpectre& harmonique : lectures.harmoniques) {
        textes.harmoniques.push_back(joined(hertzText(harmonique.frequenceHz, format), kGap,
                                            dbText(harmonique.relatifDb, format)));
    }
    if (lectures.dhtPct && lectures.dhtDb) {
        textes.dht = joined(FormatFloat(kPercentPicture, *lectures.dhtPct, format), " % (",
                            dbText(*lectures.dhtDb, format), ")");
    }
    return textes;
}

std::string texteCurseurSpectre(double frequenceHz, double veffV, const NumberFormat& format)
{
    return joined(hertzText(frequenceHz, format), kGap, levelText(decibels(veffV), veffV, format));
}

} // namespace torvane
