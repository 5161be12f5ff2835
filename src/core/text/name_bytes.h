// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <string>
#include <string_view>

namespace torvane {

// A file or device name on Linux is any bytes but NUL and the locale does not say which text they
// stand for: the program keeps the bytes, takes them for UTF-8 where they are UTF-8, and never
// lets a name it prints act on the terminal that shows it.

// The bytes as text: every well-formed UTF-8 sequence becomes its character (a pair of UTF-16
// surrogates above U+FFFF), every other byte B the lone surrogate U+DC00 + B (U+DC80..U+DCFF:
// bytes below 0x80 are always UTF-8). A parser that cuts and compares this text without knowing
// the convention hands back text that bytesOfText turns into the very bytes.
std::u16string textOfBytes(std::string_view bytes);

// The inverse of textOfBytes: characters as UTF-8, each lone surrogate U+DC80..U+DCFF as its byte.
// Any other lone surrogate, which textOfBytes never makes, becomes U+FFFD.
std::string bytesOfText(std::u16string_view text);

// The name as a line of a message may hold it: the same bytes, except that each control character
// (below 0x20, 0x7F, and U+0080..U+009F, each of whose UTF-8 bytes is shown), each byte that is not
// part of well-formed UTF-8 and the backslash are shown as C escapes: "\x1b", "\xe9", "\\". The
// result is well-formed UTF-8 without a control character, one line whatever the name, and tells
// the name's bytes exactly.
std::string printableName(std::string_view bytes);

} // namespace torvane
