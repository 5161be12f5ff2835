// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/files/frame_reading.h"

#include "core/frame_units.h"
#include "core/text/core_texts.h"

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
    return "\u00AB\u00A0" + shown + "\u00A0\u00BB";
}

std::string filled(std::string_view text, std::initializer_list<std::string_view> values)
{
    std::string out;
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char next = at + 1 < text.size() ? text[at + 1] : '\0';
        const auto index = static_cast<std::size_t>(next - '1');
        if (text[at] == '%' && next >= '1' && next <= '9' && index < values.size()) {
            out += values.begin()[index];
            ++at;
        } else {
            out += text[at];
        }
    }
    return out;
}

bool isNominalRate(double samplesPerSecond)
{
    return std::abs(samplesPerSecond / static_cast<double>(kSamplesPerSecond) - 1) <=
           kRateTolerance;
}

std::string otherRate(double samplesPerSecond)
{
    const std::string nominal = std::to_string(kSamplesPerSecond);
    if (!(samplesPerSecond > 0) || !std::isfinite(samplesPerSecond)) {
        return filled(texts::kSansFrequence, {nominal});
    }
    // Six digits, as "19500.3" or "2e+06": any rate, however far off, fits.
    std::array<char, 32> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), samplesPerSecond,
                                   std::chars_format::general, kRateDigits)
                         .ptr;
    return filled(texts::kAutreFrequence, {std::string_view(digits.data(), end), nominal});
}

} // namespace torvane
