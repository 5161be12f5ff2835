// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/measure/cursor_time_readout.h"

#include "core/scope_state.h"
#include "core/text/core_texts.h"
#include "core/time_units.h"

namespace torvane {

namespace {

// The times multiply by the nearest extended value of 1/38 rather than divide by 38; the two
// differ in the last bits for most columns, and a time a hair off a half still shows the half it
// stands for through FormatFloat's 18-digit step.
constexpr long double kDivisionsPerPixel = 1.0L / kDivisionPx;

constexpr const char* kTimePicture = "0.##";
constexpr const char* kRollTimePicture = "0.00";
constexpr const char* kSlowFrequencyPicture = "0.00";
// Below this many hertz the rolling display's frequency shows two decimals.
constexpr long double kSlowFrequencyHz = 10.0L;
constexpr const char* kFrequencyPicture = "####";

long double columnTimeMs(std::int32_t x, float msDiv)
{
    return static_cast<long double>(x) * kDivisionsPerPixel * static_cast<long double>(msDiv);
}

} // namespace

CursorTimeReadout textesTempsCurseurs(std::int32_t x1, std::int32_t x2, float msDiv,
                                      const NumberFormat& format)
{
    const long double t1 = columnTimeMs(x1, msDiv);
    const long double t2 = columnTimeMs(x2, msDiv);
    const float d = static_cast<float>(t2 - t1);

    const std::string s1 = FormatFloat(kTimePicture, t1, format);
    const std::string s2 = FormatFloat(kTimePicture, t2, format);
    const std::string s3 = FormatFloat(kTimePicture, d, format);
    std::string s4 = texts::kNoValue;
    if (d != 0.0F) {
        const long double f = (1.0L / static_cast<long double>(d)) * kMsPerS;
        s4 = FormatFloat(kFrequencyPicture, f, format);
    }

    using namespace texts;
    return CursorTimeReadout{{kReadoutT1 + s1, kReadoutT2 + s2,
                              kReadoutDifference + s3 + kReadoutMs, kReadoutF + s4 + kReadoutHz}};
}

CursorTimeReadout textesTempsCurseursDefilement(std::int32_t x1, std::int32_t x2,
                                                std::int32_t msDiv, const NumberFormat& format)
{
    const auto msDivision = static_cast<float>(msDiv);
    const long double t1 = columnTimeMs(x1, msDivision) / kMsPerS;
    const long double t2 = columnTimeMs(x2, msDivision) / kMsPerS;
    const long double d = t2 - t1;

    std::string frequence = texts::kNoValue;
    if (x1 != x2) {
        const long double f = 1.0L / d;
        frequence =
            FormatFloat(f > -kSlowFrequencyHz && f < kSlowFrequencyHz ? kSlowFrequencyPicture
                                                                      : kFrequencyPicture,
                        f, format);
    }

    using namespace texts;
    const auto seconds = [&](long double t) {
        return FormatFloat(kRollTimePicture, t, format) + kReadoutSeconds;
    };
    return CursorTimeReadout{{kReadoutT1 + seconds(t1), kReadoutT2 + seconds(t2),
                              kReadoutDifference + seconds(d), kReadoutF + frequence + kReadoutHz}};
}

} // namespace torvane
