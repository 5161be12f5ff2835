// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/name_bytes.h"

#include <array>

namespace torvane {

namespace {

constexpr char16_t kHighSurrogates = 0xD800;
constexpr char16_t kLowSurrogates = 0xDC00;
constexpr char16_t kSurrogatesEnd = 0xE000;
constexpr char32_t kFirstAbovePlane0 = 0x10000;
constexpr char32_t kReplacement = 0xFFFD;
constexpr unsigned kSurrogateBits = 10;
constexpr char32_t kSurrogateMask = 0x3FF;

// A character of well-formed UTF-8 and the number of bytes that encode it.
struct Utf8Character {
    char32_t codePoint = 0;
    std::size_t length = 0; // 0: no well-formed sequence begins here
};

// The sequence that begins at `at`, as the Unicode standard bounds it (its table 3-7): no overlong
// form, no surrogate, nothing above U+10FFFF.
Utf8Character utf8At(std::string_view bytes, std::size_t at)
{
    const auto byte = [&bytes](std::size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) {
        return {lead, 1};
    }
    std::size_t length = 0;
    char32_t codePoint = 0;
    unsigned char secondLow = 0x80;
    unsigned char secondHigh = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
        codePoint = lead & 0x1FU;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        codePoint = lead & 0x0FU;
        if (lead == 0xE0) {
            secondLow = 0xA0;
        }
        if (lead == 0xED) {
            secondHigh = 0x9F;
        }
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        codePoint = lead & 0x07U;
        if (lead == 0xF0) {
            secondLow = 0x90;
        }
        if (lead == 0xF4) {
            secondHigh = 0x8F;
        }
    } else {
        return {};
    }
    if (bytes.size() - at < length) {
        return {};
    }
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(at + i);
        const unsigned char low = i == 1 ? secondLow : 0x80;
        const unsigned char high = i == 1 ? secondHigh : 0xBF;
        if (next < low || next > high) {
            return {};
        }
        codePoint = (codePoint << 6U) | (next & 0x3FU);
    }
    return {codePoint, length};
}

void appendUtf8(std::string& out, char32_t codePoint)
{
    const auto put = [&out](char32_t value) { out += static_cast<char>(value); };
    if (codePoint < 0x80) {
        put(codePoint);
    } else if (codePoint < 0x800) {
        put(0xC0U | (codePoint >> 6U));
        put(0x80U | (codePoint & 0x3FU));
    } else if (codePoint < kFirstAbovePlane0) {
        put(0xE0U | (codePoint >> 12U));
        put(0x80U | ((codePoint >> 6U) & 0x3FU));
        put(0x80U | (codePoint & 0x3FU));
    } else {
        put(0xF0U | (codePoint >> 18U));
        put(0x80U | ((codePoint >> 12U) & 0x3FU));
        put(0x80U | ((codePoint >> 6U) & 0x3FU));
        put(0x80U | (codePoint & 0x3FU));
    }
}

bool isHighSurrogate(char16_t unit)
{
    return unit >= kHighSurrogates && unit < kLowSurrogates;
}

bool isLowSurrogate(char16_t unit)
{
    return unit >= kLowSurrogates && unit < kSurrogatesEnd;
}

// The surrogates that stand for the bytes 0x80..0xFF.
bool isEscapedByte(char16_t unit)
{
    return unit >= kLowSurrogates + 0x80 && unit <= kLowSurrogates + 0xFF;
}

bool isControl(char32_t codePoint)
{
    return codePoint < 0x20 || codePoint == 0x7F || (codePoint >= 0x80 && codePoint <= 0x9F);
}

void appendEscaped(std::string& out, unsigned char byte)
{
    constexpr std::array<char, 16> kHexDigits = {'0', '1', '2', '3', '4', '5', '6', '7',
                                                 '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};
    out += "\\x";
    out += kHexDigits[byte >> 4U];
    out += kHexDigits[byte & 0x0FU];
}

} // namespace

std::u16string textOfBytes(std::string_view bytes)
{
    std::u16string text;
    text.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const Utf8Character character = utf8At(bytes, at);
        if (character.length == 0) {
            text += static_cast<char16_t>(kLowSurrogates + static_cast<unsigned char>(bytes[at]));
            ++at;
            continue;
        }
        if (character.codePoint < kFirstAbovePlane0) {
            text += static_cast<char16_t>(character.codePoint);
        } else {
            const char32_t above = character.codePoint - kFirstAbovePlane0;
            text += static_cast<char16_t>(kHighSurrogates + (above >> kSurrogateBits));
            text += static_cast<char16_t>(kLowSurrogates + (above & kSurrogateMask));
        }
        at += character.length;
    }
    return text;
}

std::string bytesOfText(std::u16string_view text)
{
    std::string bytes;
    bytes.reserve(text.size());
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char16_t unit = text[at];
        if (isHighSurrogate(unit) && at + 1 < text.size() && isLowSurrogate(text[at + 1])) {
            const char32_t above = (char32_t{unit} - kHighSurrogates) << kSurrogateBits |
                                   (char32_t{text[at + 1]} - kLowSurrogates);
            appendUtf8(bytes, kFirstAbovePlane0 + above);
            ++at;
        } else if (isEscapedByte(unit)) {
            bytes += static_cast<char>(unit - kLowSurrogates);
        } else if (isHighSurrogate(unit) || isLowSurrogate(unit)) {
            appendUtf8(bytes, kReplacement);
        } else {
            appendUtf8(bytes, unit);
        }
    }
    return bytes;
}

std::string printableName(std::string_view bytes)
{
    std::string shown;
    shown.reserve(bytes.size());
    for (std::size_t at = 0; at < bytes.size();) {
        const Utf8Character character = utf8At(bytes, at);
        if (character.length == 0) {
            appendEscaped(shown, static_cast<unsigned char>(bytes[at]));
            ++at;
            continue;
        }
        if (isControl(character.codePoint)) {
            for (const char byte : bytes.substr(at, character.length)) {
                appendEscaped(shown, static_cast<unsigned char>(byte));
            }
        } else if (character.codePoint == U'\\') {
            shown += "\\\\";
        } else {
            shown += bytes.substr(at, character.length);
        }
        at += character.length;
    }
    return shown;
}

} // namespace torvane
