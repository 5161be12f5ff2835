// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/spin_text.h"

#include <charconv>

namespace torvane {

namespace {

constexpr std::string_view kBlanks = " \t";

std::string_view withoutLeadingBlanks(std::string_view text)
{
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first);
}

} // namespace

std::int32_t parseSpinText(std::string_view text)
{
    std::string_view number = withoutLeadingBlanks(text);
    // from_chars takes a '-' but no '+'; a '+' must be followed by a digit, never another sign.
    if (number.starts_with('+')) {
        number.remove_prefix(1);
        if (number.starts_with('-')) {
            return 0;
        }
    }
    std::int32_t value = 0;
    const char* const end = number.data() + number.size();
    const auto [stop, error] = std::from_chars(number.data(), end, value);
    if (error != std::errc{} || stop != end) {
        return 0;
    }
    return value;
}

std::int32_t stepSpinValue(std::int32_t value, int steps)
{
    const auto change =
        static_cast<std::uint32_t>(steps) * static_cast<std::uint32_t>(kSpinIncrement);
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) + change);
}

} // namespace torvane
