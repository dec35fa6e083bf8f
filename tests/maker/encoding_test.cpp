#include "maker/encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace selfdoc {
namespace {

std::vector<std::uint8_t> bytes_of(const std::string& text)
{
    return {text.begin(), text.end()};
}

TEST(Encoding, EveryByteRoundTripsThroughUtf8)
{
    for (int value = 0; value < 256; ++value) {
        const std::vector<std::uint8_t> byte{static_cast<std::uint8_t>(value)};
        const std::string utf8 = cp437_to_utf8(byte);
        const Transcoded back = to_cp437(bytes_of(utf8), Encoding::utf8);
        ASSERT_TRUE(back.ok) << value << ": " << back.reason;
        EXPECT_EQ(back.bytes, byte) << value;
    }
}

TEST(Encoding, GlyphsAndControlCharactersMapAsTheViewerShowsThem)
{
    struct Case {
        std::string utf8;
        std::vector<std::uint8_t> cp437;
    };
    const Case cases[] = {
        {"plain", bytes_of("plain")},
        {"\u263A\u2302", {0x01, 0x7F}},                         // the graphic glyphs of 0x01 and 0x7F
        {"\t\x7F", {0x09, 0x7F}},                               // control characters stand for themselves
        {"\u2500\u2502\u250C\u2588", {0xC4, 0xB3, 0xDA, 0xDB}}, // box drawing
        {"\u00E9t\u00E9 \u00C7a", {0x82, 't', 0x82, ' ', 0x80, 'a'}},
        {"\u03B1\u00DF\u03C0", {0xE0, 0xE1, 0xE3}},
        {"\u00A0", {0xFF}},
        {"a\r\nb", {'a', 0x0D, 0x0A, 'b'}},
    };
    for (const Case& c : cases) {
        const Transcoded result = to_cp437(bytes_of(c.utf8), Encoding::utf8);
        ASSERT_TRUE(result.ok) << c.utf8 << ": " << result.reason;
        EXPECT_EQ(result.bytes, c.cp437) << c.utf8;
    }
}

TEST(Encoding, AutomaticTakesUtf8OnlyWhenItIsValidAndNotAscii)
{
    // Valid UTF-8 with a non-ASCII character: transcoded.
    Transcoded result = to_cp437(bytes_of("caf\u00E9"), Encoding::automatic);
    EXPECT_TRUE(result.was_utf8);
    EXPECT_EQ(result.bytes, (std::vector<std::uint8_t>{'c', 'a', 'f', 0x82}));
    // Code page 437 bytes that are not valid UTF-8: taken as they are.
    const std::vector<std::uint8_t> cp437{'c', 'a', 'f', 0x82, 0xB3};
    result = to_cp437(cp437, Encoding::automatic);
    EXPECT_FALSE(result.was_utf8);
    EXPECT_EQ(result.bytes, cp437);
    // Plain ASCII is the same either way.
    EXPECT_FALSE(to_cp437(bytes_of("ascii"), Encoding::automatic).was_utf8);
    // cp437 never transcodes, even valid UTF-8.
    EXPECT_EQ(to_cp437(bytes_of("\u00E9"), Encoding::cp437).bytes, bytes_of("\u00E9"));
}

TEST(Encoding, UnmappableCharactersAreErrorsWithTheirPlace)
{
    struct Case {
        std::string utf8;
        std::size_t line;
        std::size_t column;
        std::string reason;
    };
    const Case cases[] = {
        {"price: \u20AC5", 1, 8, "U+20AC (\u20AC) has no code page 437 glyph"},
        {"one\ntwo\nthr\u00E9e \u2603", 3, 7, "U+2603 (\u2603) has no code page 437 glyph"},
        {"\u00E9\u00E9\U0001F600", 1, 3, "U+1F600 (\U0001F600) has no code page 437 glyph"},
        {"ok\r\n\u0080", 2, 1, "U+0080 has no code page 437 glyph"},
        {"bad \xC3 byte", 1, 5, "the byte 0xC3 is not valid UTF-8"},
        {"\xED\xA0\x80", 1, 1, "the byte 0xED is not valid UTF-8"}, // a surrogate
        {"\xC0\xAF", 1, 1, "the byte 0xC0 is not valid UTF-8"},     // overlong
    };
    for (const Case& c : cases) {
        const Transcoded result = to_cp437(bytes_of(c.utf8), Encoding::utf8);
        ASSERT_FALSE(result.ok) << c.utf8;
        EXPECT_EQ(result.line, c.line) << c.utf8;
        EXPECT_EQ(result.column, c.column) << c.utf8;
        EXPECT_EQ(result.reason, c.reason) << c.utf8;
    }
}

} // namespace
} // namespace selfdoc
