// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/plain_number.h"

#include <array>
#include <charconv>

namespace torvane {

void appendInteger(std::string& out, std::int64_t value)
{
    char digits[24];
    const auto end = std::to_chars(digits, digits + sizeof digits, value).ptr;
    out.append(digits, end);
}

std::string fixedPoint(std::int64_t value, int decimals)
{
    std::int64_t scale = 1;
    for (int i = 0; i < decimals; ++i) {
        scale *= 10;
    }
    // The magnitude in unsigned arithmetic, where even the most negative value has one.
    const std::uint64_t magnitude =
        value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
    const auto unsignedScale = static_cast<std::uint64_t>(scale);
    std::string out = value < 0 ? "-" : "";
    char digits[24];
    auto end = std::to_chars(digits, digits + sizeof digits, magnitude / unsignedScale).ptr;
    out.append(digits, end);
    if (decimals > 0) {
        out += '.';
        end = std::to_chars(digits, digits + sizeof digits, magnitude % unsignedScale).ptr;
        out.append(static_cast<std::size_t>(decimals - (end - digits)), '0');
        out.append(digits, end);
    }
    return out;
}

std::string fixedDecimals(double value, int decimals)
{
    // Unlike printf, to_chars ignores the C library's locale, whose decimal point may be a comma.
    std::array<char, 64> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value,
                                       std::chars_format::fixed, decimals);
    std::string fixed(text.data(), written.ptr);
    // A value that rounds to zero is written without a sign, as any program reads it.
    if (fixed.front() == '-' && fixed.find_first_not_of("-0.") == std::string::npos) {
        fixed.erase(0, 1);
    }
    return fixed;
}

} // namespace torvane
