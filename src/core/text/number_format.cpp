// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/number_format.h"

#include <array>
#include <charconv>
#include <cmath>
#include <string>

namespace torvane {

namespace {

// An extended-precision number holds about 18 significant decimal digits; every conversion starts
// from a decimal of that length, so that a computed value a hair below a half still shows the
// half it stands for.
constexpr int kExtendedDigits = 18;
// FloatToStr's precision and the smallest decimal exponent it still writes in fixed notation
// (0.0001 is 0.1 × 10^-3).
constexpr int kGeneralDigits = 15;
constexpr int kSmallestFixedExponent = -3;
constexpr int kDigitsPerGroup = 3;

// A finite value as value = 0.d1d2d3... × 10^exponent. The digits have no trailing zero and are
// empty for zero.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

// Removes the trailing zeros; zero itself gets exponent 0, so that it has no integer digit.
void dropTrailingZeros(Decimal& decimal)
{
    while (!decimal.digits.empty() && decimal.digits.back() == '0') {
        decimal.digits.pop_back();
    }
    if (decimal.digits.empty()) {
        decimal.exponent = 0;
    }
}

Decimal toDecimal(long double value)
{
    // Writes [-]d.ddddddddddddddddde±x: 18 digits rounded to nearest. Unlike printf, to_chars
    // ignores the C library's locale, whose decimal point may be a comma.
    std::array<char, 64> text{};
    const auto written = std::to_chars(text.data(), text.data() + text.size(), value,
                                       std::chars_format::scientific, kExtendedDigits - 1);
    const char* cursor = text.data();
    const char* const end = written.ptr;

    Decimal decimal;
    if (*cursor == '-') {
        decimal.negative = true;
        ++cursor;
    }
    for (; *cursor != 'e'; ++cursor) {
        if (*cursor != '.') {
            decimal.digits += *cursor;
        }
    }
    ++cursor; // the 'e'
    if (*cursor == '+') {
        ++cursor;
    }
    int scientificExponent = 0;
    std::from_chars(cursor, end, scientificExponent);
    decimal.exponent = scientificExponent + 1;

    dropTrailingZeros(decimal);
    return decimal;
}

// Keeps the first `kept` digits, rounding the dropped ones half away from zero. A negative count
// rounds to zero.
void roundHalfAwayFromZero(Decimal& decimal, int kept)
{
    if (kept < 0) {
        decimal.digits.clear();
        decimal.exponent = 0;
        return;
    }
    if (kept >= static_cast<int>(decimal.digits.size())) {
        return;
    }
    const bool roundsUp = decimal.digits[static_cast<std::size_t>(kept)] >= '5';
    decimal.digits.resize(static_cast<std::size_t>(kept));
    if (roundsUp) {
        while (!decimal.digits.empty() && decimal.digits.back() == '9') {
            decimal.digits.pop_back();
        }
        if (decimal.digits.empty()) {
            decimal.digits.push_back('1');
            ++decimal.exponent;
        } else {
            ++decimal.digits.back();
        }
    }
    dropTrailingZeros(decimal);
}

// The digit of weight 10^(exponent - 1 - index): zero outside the significant digits.
char digitAt(const Decimal& decimal, int index)
{
    if (index < 0 || index >= static_cast<int>(decimal.digits.size())) {
        return '0';
    }
    return decimal.digits[static_cast<std::size_t>(index)];
}

std::string nonFiniteText(long double value)
{
    if (std::isnan(value)) {
        return "NAN";
    }
    return value < 0 ? "-INF" : "INF";
}

// What a picture asks for.
struct Picture {
    int minIntegerDigits = 0;
    int minFractionDigits = 0;
    int maxFractionDigits = 0;
    bool grouped = false;
};

Picture parsePicture(std::string_view picture)
{
    Picture parsed;
    bool inFraction = false;
    bool zeroSeen = false;
    for (const char c : picture) {
        switch (c) {
        case '.':
            inFraction = true;
            break;
        case ',':
            if (!inFraction) {
                parsed.grouped = true;
            }
            break;
        case '0':
            if (inFraction) {
                ++parsed.maxFractionDigits;
                parsed.minFractionDigits = parsed.maxFractionDigits;
            } else {
                zeroSeen = true;
                ++parsed.minIntegerDigits;
            }
            break;
        case '#':
            if (inFraction) {
                ++parsed.maxFractionDigits;
            } else if (zeroSeen) {
                ++parsed.minIntegerDigits;
            }
            break;
        default:
            break;
        }
    }
    return parsed;
}

std::string groupByThousands(const std::string& digits, const std::string& separator)
{
    std::string grouped;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % kDigitsPerGroup == 0) {
            grouped += separator;
        }
        grouped += digits[i];
    }
    return grouped;
}

} // namespace

std::string FormatFloat(std::string_view picture, long double value, const NumberFormat& format)
{
    if (!std::isfinite(value)) {
        return nonFiniteText(value);
    }
    const Picture parsed = parsePicture(picture);
    Decimal decimal = toDecimal(value);
    roundHalfAwayFromZero(decimal, decimal.exponent + parsed.maxFractionDigits);

    std::string integer;
    for (int i = 0; i < decimal.exponent; ++i) {
        integer += digitAt(decimal, i);
    }
    if (static_cast<int>(integer.size()) < parsed.minIntegerDigits) {
        integer.insert(0, static_cast<std::size_t>(parsed.minIntegerDigits) - integer.size(), '0');
    }
    if (parsed.grouped) {
        integer = groupByThousands(integer, format.thousandSeparator);
    }

    std::string fraction;
    for (int i = 0; i < parsed.maxFractionDigits; ++i) {
        fraction += digitAt(decimal, decimal.exponent + i);
    }
    while (static_cast<int>(fraction.size()) > parsed.minFractionDigits && fraction.back() == '0') {
        fraction.pop_back();
    }

    const bool showsSign = decimal.negative && !decimal.digits.empty();
    std::string text = showsSign ? "-" : "";
    text += integer;
    if (!fraction.empty()) {
        text += format.decimalSeparator;
        text += fraction;
    }
    return text;
}

std::string FloatToStr(long double value, const NumberFormat& format)
{
    if (!std::isfinite(value)) {
        return nonFiniteText(value);
    }
    Decimal decimal = toDecimal(value);
    roundHalfAwayFromZero(decimal, kGeneralDigits);
    if (decimal.digits.empty()) {
        return "0";
    }

    std::string text = decimal.negative ? "-" : "";
    const int digitCount = static_cast<int>(decimal.digits.size());
    if (decimal.exponent >= kSmallestFixedExponent && decimal.exponent <= kGeneralDigits) {
        if (decimal.exponent <= 0) {
            text += "0";
            text += format.decimalSeparator;
            text.append(static_cast<std::size_t>(-decimal.exponent), '0');
            text += decimal.digits;
        } else {
            for (int i = 0; i < decimal.exponent; ++i) {
                text += digitAt(decimal, i);
            }
            if (digitCount > decimal.exponent) {
                text += format.decimalSeparator;
                text += decimal.digits.substr(static_cast<std::size_t>(decimal.exponent));
            }
        }
    } else {
        text += decimal.digits.front();
        if (digitCount > 1) {
            text += format.decimalSeparator;
            text += decimal.digits.substr(1);
        }
        text += "E";
        text += std::to_string(decimal.exponent - 1);
    }
    return text;
}

std::string IntToStr(std::int32_t value)
{
    return std::to_string(value);
}

} // namespace torvane
