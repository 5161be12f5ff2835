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

// The whole number's digits, a '-' before them where it is negative, appended to out.
void appendInteger(std::string& out, std::int64_t value);

// value / 10^decimals with exactly that many decimals: fixedPoint(-5, 2) is "-0.05".
std::string fixedPoint(std::int64_t value, int decimals);

// value rounded to that many decimals: fixedDecimals(52.614, 2) is "52.61", and
// fixedDecimals(-0.0004, 3) "0.000", without a sign.
std::string fixedDecimals(double value, int decimals);

// The whole text read as a number of that type: its value, or none, and then whether the text is
// a number all the same, one beyond what the type holds.
template <typename Number>
struct PlainNumberReading {
    std::optional<Number> value;
    bool outOfRange = false;
};

// The whole text as a number of that type: no space, no '+', nothing after it; a '-' only for a
// signed or floating type, a point before the decimals whatever the locale.
template <typename Number>
PlainNumberReading<Number> readPlainNumber(std::string_view text)
{
    Number value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (end != text.data() + text.size()) {
        return {};
    }
    if (error == std::errc::result_out_of_range) {
        return {std::nullopt, true};
    }
    if (error != std::errc()) {
        return {};
    }
    return {value, false};
}

// The whole text as a number of that type, as readPlainNumber reads it, or nothing.
template <typename Number>
std::optional<Number> plainNumber(std::string_view text)
{
    return readPlainNumber<Number>(text).value;
}

} // namespace torvane
