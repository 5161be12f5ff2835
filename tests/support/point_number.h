// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <charconv>
#include <string_view>

#include <gtest/gtest.h>

namespace torvane::testing {

// A number written with a point, as the program writes its files and English lines, read
// whatever the C library's locale: std::stod would stop at the point on a French desktop. A text
// that is not one whole such number fails the test that reads it.
inline double pointNumber(std::string_view text)
{
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    EXPECT_TRUE(error == std::errc() && end == text.data() + text.size())
        << "'" << text << "' is not a number written with a point";
    return value;
}

} // namespace torvane::testing
