// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/frame_reading.h"

#include "core/frame_units.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>

namespace torvane {

namespace {

// Enough to recognise a value, not so much that a line of garbage fills the box.
constexpr std::size_t kQuotedBytes = 24;
constexpr double kRateTolerance = 0.01;
constexpr int kRateDigits = 6;

} // namespace

std::string quoted(std::string_view text)
{
    // Cut between two UTF-8 characters, not inside one.
    std::size_t cut = std::min(text.size(), kQuotedBytes);
    while (cut > 0 && cut < text.size() &&
           (static_cast<unsigned char>(text[cut]) & 0xC0U) == 0x80U) {
        --cut;
    }
    std::string shown;
    for (const char c : text.substr(0, cut)) {
        shown += static_cast<unsigned char>(c) < 0x20 || c == 0x7F ? '?' : c;
    }
    if (cut < text.size()) {
        shown += "…";
    }
    // French typography: no-break spaces inside the quotation marks.
    return "« " + shown + " »";
}

bool isNominalRate(double samplesPerSecond)
{
    return std::abs(samplesPerSecond / static_cast<double>(kSamplesPerSecond) - 1) <=
           kRateTolerance;
}

std::string otherRate(double samplesPerSecond)
{
    const std::string nominal = std::to_string(kSamplesPerSecond) + " Hz";
    if (!(samplesPerSecond > 0) || !std::isfinite(samplesPerSecond)) {
        return "elle n'a pas une fréquence d'échantillonnage de " + nominal;
    }
    // Six digits, as "19500.3" or "2e+06": any rate, however far off, fits.
    std::array<char, 32> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), samplesPerSecond,
                                   std::chars_format::general, kRateDigits)
                         .ptr;
    return "la fréquence d'échantillonnage est de " + std::string(digits.data(), end) +
           " Hz, pas de " + nominal;
}

std::int32_t valueOfVolts(double volts)
{
    // Limited before it is rounded: an infinity or a huge number has no integer to round to.
    const double steps = volts / kVoltsPerStep;
    if (!(steps > kLowestValue)) {
        return kLowestValue;
    }
    if (steps > kHighestValue) {
        return kHighestValue;
    }
    return static_cast<std::int32_t>(std::lround(steps));
}

} // namespace torvane
