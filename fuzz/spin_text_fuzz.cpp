// SPDX-License-Identifier: GPL-3.0-or-later
// Any text typed into SpinEdit1: its value is a 32-bit integer or 0, never a crash or undefined
// behaviour, and stepping from it wraps exactly.
#include "core/text/spin_text.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

void require(bool holds)
{
    if (!holds) {
        __builtin_trap();
    }
}

bool onlySignAndDigits(std::string_view text)
{
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        text.remove_prefix(1);
    }
    return !text.empty() && text.find_first_not_of("0123456789") == std::string_view::npos;
}

std::string_view withoutLeadingBlanks(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos) {
        return {};
    }
    return text.substr(first);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::int32_t value = torvane::parseSpinText(text);

    // Blanks before the number change nothing; a blank after it leaves no valid integer.
    require(torvane::parseSpinText(" \t" + std::string(text)) == value);
    require(torvane::parseSpinText(std::string(text) + " ") == 0);
    require(torvane::parseSpinText(std::string(text) + "\t") == 0);
    // A value other than 0 comes from a signed decimal number and reads back from its digits.
    if (value != 0) {
        require(onlySignAndDigits(withoutLeadingBlanks(text)));
        require(torvane::parseSpinText(std::to_string(value)) == value);
    }
    // Steps wrap like two's complement, so every step can be undone.
    const int steps = size > 0 ? static_cast<std::int8_t>(data[0]) : 1;
    require(torvane::stepSpinValue(torvane::stepSpinValue(value, steps), -steps) == value);
    return 0;
}
