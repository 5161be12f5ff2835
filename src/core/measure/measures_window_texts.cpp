// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/measure/measures_window_texts.h"

#include "core/text/core_texts.h"

namespace torvane {

namespace {

constexpr char kVoltsPicture[] = "0.00";
constexpr char kHertzPicture[] = "0.0";
constexpr char kMillisecondsPicture[] = "0.000";
constexpr char kPercentPicture[] = "0.0";

std::string valueText(std::optional<double> value, const char* picture, const char* unit,
                      const NumberFormat& format)
{
    if (!value) {
        return texts::kNoValue;
    }
    return FormatFloat(picture, *value, format) + unit;
}

std::optional<double> difference(std::optional<double> from, std::optional<double> to)
{
    if (!from || !to) {
        return std::nullopt;
    }
    return *to - *from;
}

} // namespace

std::string voltsText(std::optional<double> volts, const NumberFormat& format)
{
    return valueText(volts, kVoltsPicture, " V", format);
}

MeasuresWindowTexts measuresWindowTexts(const MeasuresShown& shown, const NumberFormat& format)
{
    const FrameMeasures& trame = shown.trame;
    const double v1 = shown.curseurs.niveauV1 * kVoltsPerStep;
    const double v2 = shown.curseurs.niveauV2 * kVoltsPerStep;
    return {
        .vmax = voltsText(trame.vmaxV, format),
        .vmin = voltsText(trame.vminV, format),
        .vcc = voltsText(trame.vccV, format),
        .vmoy = voltsText(trame.vmoyV, format),
        .veff = voltsText(trame.veffV, format),
        .frequence = valueText(trame.frequenceHz, kHertzPicture, " Hz", format),
        .periode = valueText(trame.periodeMs, kMillisecondsPicture, " ms", format),
        .rapportCyclique = valueText(trame.rapportCycliquePct, kPercentPicture, " %", format),
        .vT1 = voltsText(shown.vT1V, format),
        .vT2 = voltsText(shown.vT2V, format),
        .deltaV = voltsText(difference(shown.vT1V, shown.vT2V), format),
        .v1 = voltsText(v1, format),
        .v2 = voltsText(v2, format),
        .deltaV12 =
            voltsText((shown.curseurs.niveauV2 - shown.curseurs.niveauV1) * kVoltsPerStep, format),
    };
}

} // namespace torvane
