// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace torvane {

// The separators of the user's regional settings, as UTF-8 text.
struct NumberFormat {
    std::string decimalSeparator = ",";
    std::string thousandSeparator = "\u00A0";
};

// Formats value with a picture of '0', '#', ',' and '.' as the readouts use them: "0.##", "####",
// "#,#0.00". The value is first written with 18 significant digits, the precision of an
// extended-precision number, then that decimal is rounded to the picture's decimals with halves
// away from zero. Before the '.', every placeholder from the first '0' on is a digit always shown
// and further integer digits are all written; after it, a '0' is a decimal always shown and a
// '#' one shown unless it is a trailing zero. The decimal separator appears only with a decimal
// after it. A ',' anywhere before the '.' groups the integer digits by three. A value that rounds
// to zero has no sign, and gives the empty string when the picture has no '0'. Other characters of
// the picture are ignored. Infinities and NaN give "INF", "-INF" and "NAN".
std::string FormatFloat(std::string_view picture, long double value, const NumberFormat& format);

// The shortest general form of value: rounded to 15 significant digits (from its 18-digit decimal,
// halves away from zero), no trailing zeros, no separator without decimals. Values from 0.0001 up
// to 15 integer digits are written in fixed notation, others as a mantissa and an exponent that
// carries a sign only when negative: "1E-6", "1,5E20". Zero is "0"; infinities and NaN are written
// as by FormatFloat.
std::string FloatToStr(long double value, const NumberFormat& format);

// The decimal digits of value, with a leading '-' when negative.
std::string IntToStr(std::int32_t value);

} // namespace torvane
