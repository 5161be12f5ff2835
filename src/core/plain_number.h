// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <charconv>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace torvane {

// Numbers for files and messages that programs read: a point before the decimals, no grouping,
// whatever the regional settings or the C library's locale.

// value / 10^decimals with exactly that many decimals: fixedPoint(-5, 2) is "-0.05".
std::string fixedPoint(std::int64_t value, int decimals);

// value rounded to that many decimals: fixedDecimals(52.614, 2) is "52.61".
std::string fixedDecimals(double value, int decimals);

// The whole text as a number of that type, or nothing: no space, no '+', nothing after it; a
// '-' only for a signed or floating type, a point before the decimals whatever the locale.
template <typename Number>
std::optional<Number> plainNumber(std::string_view text)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

} // namespace torvane
