// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/text/name_bytes.h"

#include <optional>
#include <random>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

namespace torvane {
namespace {

TEST(TextOfBytes, TakesWellFormedUtf8AsItsCharactersAndEveryOtherByteAsALoneSurrogate)
{
    struct Case {
        std::string_view bytes;
        std::u16string_view text;
    };
    const Case cases[] = {
        {"", u""},
        {"scope.csv", u"scope.csv"},
        {"caf\xc3\xa9.csv", u"café.csv"},
        {"\xe2\x82\xac", u"€"},
        {"\xf0\x9f\x8e\xb5", u"\U0001F3B5"},
        {"\xf4\x8f\xbf\xbf", u"\U0010FFFF"},
        {"\xef\xbb\xbfx", u"\uFEFFx"},
        {"\x1b]0;t\x07\n", u"\x1b]0;t\x07\n"},
        // Latin-1 and lone or misplaced continuation bytes.
        {"caf\xe9.csv", u"caf\xDCE9.csv"},
        {"\x80\xbf", u"\xDC80\xDCBF"},
        {"\xff\xfe", u"\xDCFF\xDCFE"},
        // A sequence cut short: each of its bytes, then what follows.
        {"\xc3", u"\xDCC3"},
        {"\xe2\x82x", u"\xDCE2\xDC82x"},
        {"\xf0\x9f\x8e", u"\xDCF0\xDC9F\xDC8E"},
        // Overlong forms, surrogates and code points above U+10FFFF are no UTF-8.
        {"\xc0\xaf", u"\xDCC0\xDCAF"},
        {"\xc1\xbf", u"\xDCC1\xDCBF"},
        {"\xe0\x9f\xbf", u"\xDCE0\xDC9F\xDCBF"},
        {"\xf0\x8f\xbf\xbf", u"\xDCF0\xDC8F\xDCBF\xDCBF"},
        {"\xed\xa0\x80", u"\xDCED\xDCA0\xDC80"},
        {"\xed\xbf\xbf", u"\xDCED\xDCBF\xDCBF"},
        {"\xf4\x90\x80\x80", u"\xDCF4\xDC90\xDC80\xDC80"},
        {"\xf5\x80\x80\x80", u"\xDCF5\xDC80\xDC80\xDC80"},
        // The largest forms that are still well formed.
        {"\xed\x9f\xbf", u"\uD7FF"},
        {"\xee\x80\x80", u"\uE000"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(textOfBytes(c.bytes), c.text) << testing::PrintToString(std::string(c.bytes));
        EXPECT_EQ(bytesOfText(c.text), c.bytes) << testing::PrintToString(std::string(c.bytes));
    }
}

// U+10080 is the pair D800 DC80, whose second half looks like the escape of byte 0x80.
TEST(BytesOfText, TakesASurrogatePairAsOneCharacterBeforeAnEscapedByte)
{
    EXPECT_EQ(bytesOfText(u"\U00010080"), "\xf0\x90\x82\x80");
    EXPECT_EQ(bytesOfText(u"\xDCF0\xDC90\xDC82\xDC80"), "\xf0\x90\x82\x80");
}

TEST(BytesOfText, GivesAnyOtherLoneSurrogateAsTheReplacementCharacter)
{
    EXPECT_EQ(bytesOfText(u"a\xD800"), "a\xef\xbf\xbd");
    EXPECT_EQ(bytesOfText(u"\xD800z"), "\xef\xbf\xbdz");
    EXPECT_EQ(bytesOfText(u"\xDC00\xDC7F\xDD00"), "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd");
}

// Every string of one or two bytes, then seeded random ones heavy in the bytes UTF-8 is built of.
TEST(TextOfBytes, GivesBackTheVeryBytesOfAnyName)
{
    for (int first = 1; first < 256; ++first) {
        for (int second = 0; second < 256; ++second) {
            std::string bytes(1, static_cast<char>(first));
            if (second != 0) {
                bytes += static_cast<char>(second);
            }
            ASSERT_EQ(bytesOfText(textOfBytes(bytes)), bytes) << testing::PrintToString(bytes);
        }
    }
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> length(1, 12);
    std::discrete_distribution<int> kind({1, 1, 1, 1});
    std::uniform_int_distribution<int> anyByte(1, 255);
    std::uniform_int_distribution<int> continuation(0x80, 0xBF);
    std::uniform_int_distribution<int> lead(0xC0, 0xFF);
    for (int trial = 0; trial < 100'000; ++trial) {
        std::string bytes;
        for (int i = length(random); i > 0; --i) {
            switch (kind(random)) {
            case 0:
                bytes += static_cast<char>(anyByte(random));
                break;
            case 1:
                bytes += static_cast<char>(lead(random));
                break;
            default:
                bytes += static_cast<char>(continuation(random));
                break;
            }
        }
        ASSERT_EQ(bytesOfText(textOfBytes(bytes)), bytes) << testing::PrintToString(bytes);
    }
}

TEST(PrintableName, ShowsControlsBytesThatAreNoUtf8AndTheBackslashAsEscapes)
{
    struct Case {
        std::string_view name;
        std::string_view shown;
    };
    const Case cases[] = {
        {"", ""},
        {"/dev/parport0", "/dev/parport0"},
        {"Mes relevés/trame n°1.csv", "Mes relevés/trame n°1.csv"},
        {"\xe2\x82\xac \xf0\x9f\x8e\xb5", "\xe2\x82\xac \xf0\x9f\x8e\xb5"},
        {"caf\xe9.csv", "caf\\xe9.csv"},
        {"\x1b]0;title\x07", "\\x1b]0;title\\x07"},
        {"\x1b[31mred", "\\x1b[31mred"},
        {"two\nlines\r", "two\\x0alines\\x0d"},
        {"tab\there", "tab\\x09here"},
        {"del\x7f", "del\\x7f"},
        {"\x01\x1f ~", "\\x01\\x1f ~"},
        // C1 controls written in UTF-8 (U+009B, the one-byte CSI), each byte shown; the first
        // character past them is printed.
        {"\xc2\x9b"
         "31m",
         "\\xc2\\x9b31m"},
        {"\xc2\x80\xc2\x9f\xc2\xa0", "\\xc2\\x80\\xc2\\x9f\xc2\xa0"},
        // A lone C1 byte is no UTF-8.
        {"\x9b"
         "31m",
         "\\x9b31m"},
        {"\xed\xa0\x80", "\\xed\\xa0\\x80"},
        {"\xe2\x82", "\\xe2\\x82"},
        {"\xff", "\\xff"},
        {"C:\\x41", "C:\\\\x41"},
        {"\\", "\\\\"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(printableName(c.name), c.shown) << testing::PrintToString(std::string(c.name));
    }
}

// The first character of the text that is a control or stands for a byte that is no UTF-8, or
// nothing.
std::optional<char16_t> controlOrNoUtf8(std::u16string_view text)
{
    for (std::size_t at = 0; at < text.size(); ++at) {
        const char16_t unit = text[at];
        if (unit >= 0xD800 && unit < 0xDC00) {
            ++at; // a character above U+FFFF, never a control
            continue;
        }
        if (unit < 0x20 || (unit >= 0x7F && unit <= 0x9F) || (unit >= 0xDC80 && unit <= 0xDCFF)) {
            return unit;
        }
    }
    return std::nullopt;
}

// Whatever the name, what is shown is well-formed UTF-8 with no control character in it.
TEST(PrintableName, ShowsAnyNameAsUtf8WithoutAControl)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> length(1, 16);
    std::uniform_int_distribution<int> anyByte(1, 255);
    for (int trial = 0; trial < 20'000; ++trial) {
        std::string name;
        for (int i = length(random); i > 0; --i) {
            name += static_cast<char>(anyByte(random));
        }
        const std::string shown = printableName(name);
        const auto found = controlOrNoUtf8(textOfBytes(shown));
        ASSERT_FALSE(found) << testing::PrintToString(name) << " shown as "
                            << testing::PrintToString(shown) << " holds U+" << std::hex
                            << static_cast<int>(*found);
    }
}

} // namespace
} // namespace torvane
