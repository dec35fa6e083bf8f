#include "maker/pipeline/encoding.h"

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
        const auto back = to_cp437(bytes_of(utf8), Encoding::utf8);
        ASSERT_TRUE(back.ok()) << value << ": " << back.error()->reason;
        EXPECT_EQ(back.value().bytes, byte) << value;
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
        {"\u2192", {0x1A}},                     // the arrow is the glyph of 0x1A, a character like any other
        {"\xEF\xBB\xBFtext", bytes_of("text")}, // the byte order mark is dropped
    };
    for (const Case& c : cases) {
        const auto result = to_cp437(bytes_of(c.utf8), Encoding::utf8);
        ASSERT_TRUE(result.ok()) << c.utf8 << ": " << result.error()->reason;
        EXPECT_EQ(result.value().bytes, c.cp437) << c.utf8;
    }
}

TEST(Encoding, AutomaticTakesUtf8OnlyWhenItIsValidAndNotAscii)
{
    struct Case {
        const char* name;
        std::string input;
        bool was_utf8;
        std::vector<std::uint8_t> cp437;
    };
    const Case cases[] = {
        {"valid UTF-8 with a non-ASCII character", "caf\u00E9", true, {'c', 'a', 'f', 0x82}},
        {"code page 437 that is no UTF-8", "caf\x82\xB3", false, {'c', 'a', 'f', 0x82, 0xB3}},
        {"ASCII", "ascii", false, bytes_of("ascii")},
        {"a byte order mark before UTF-8", "\xEF\xBB\xBF\u00E9", true, {0x82}},
        {"a byte order mark before ASCII",
         "\xEF\xBB\xBF"
         "ab",
         false, bytes_of("ab")},
    };
    for (const Case& c : cases) {
        const auto result = to_cp437(bytes_of(c.input), Encoding::automatic);
        ASSERT_TRUE(result.ok()) << c.name;
        EXPECT_EQ(result.value().was_utf8, c.was_utf8) << c.name;
        EXPECT_EQ(result.value().bytes, c.cp437) << c.name;
        EXPECT_FALSE(result.value().note) << c.name;
    }
    // cp437 never transcodes, even valid UTF-8, and keeps a byte order mark
    // as the glyphs of its bytes.
    EXPECT_EQ(to_cp437(bytes_of("\u00E9"), Encoding::cp437).value().bytes, bytes_of("\u00E9"));
    EXPECT_EQ(to_cp437(bytes_of("\xEF\xBB\xBFx"), Encoding::cp437).value().bytes, bytes_of("\xEF\xBB\xBFx"));
}

// UTF-8 with a byte that is none: code page 437 all through, and a note
// that says so at the first such byte, counted as UTF-8 counts characters.
TEST(Encoding, AutomaticNotesUtf8MixedWithBytesThatAreNot)
{
    const auto mixed = to_cp437(bytes_of("ab\xFF"
                                         "cd\n\xC3\xA9\n"),
                                Encoding::automatic);
    ASSERT_TRUE(mixed.ok());
    EXPECT_FALSE(mixed.value().was_utf8);
    EXPECT_EQ(mixed.value().bytes, bytes_of("ab\xFF"
                                            "cd\n\xC3\xA9\n"));
    ASSERT_TRUE(mixed.value().note);
    EXPECT_EQ(mixed.value().note->line, 1U);
    EXPECT_EQ(mixed.value().note->column, 3U);
    EXPECT_EQ(mixed.value().note->message.rfind("the byte 0xFF is not valid UTF-8", 0), 0U);
    EXPECT_NE(mixed.value().note->message.find("code page 437"), std::string::npos);

    const auto later = to_cp437(bytes_of("\u00E9\u00E9\nx\u00E9\x80"), Encoding::automatic);
    ASSERT_TRUE(later.ok() && later.value().note);
    EXPECT_EQ(later.value().note->line, 2U);
    EXPECT_EQ(later.value().note->column, 3U);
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
        // The glyphs of the line-end bytes would end a line the author never ended.
        {"a\nbb\u25D9c", 2, 3,
         "U+25D9 (\u25D9) is the code page 437 glyph of the byte 0x0A (line feed), which ends a line in the "
         "viewer: document text cannot hold it"},
        {"\u266A", 1, 1,
         "U+266A (\u266A) is the code page 437 glyph of the byte 0x0D (carriage return), which ends a line "
         "in "
         "the viewer: document text cannot hold it"},
    };
    for (const Case& c : cases) {
        const auto result = to_cp437(bytes_of(c.utf8), Encoding::utf8);
        ASSERT_FALSE(result.ok()) << c.utf8;
        EXPECT_EQ(result.error()->line, c.line) << c.utf8;
        EXPECT_EQ(result.error()->column, c.column) << c.utf8;
        EXPECT_EQ(result.error()->reason, c.reason) << c.utf8;
    }
    // A title row may show them.
    EXPECT_EQ(to_cp437(bytes_of("\u25D9\u266A"), Encoding::utf8, LineEndGlyphs::kept).value().bytes,
              (std::vector<std::uint8_t>{0x0A, 0x0D}));
}

} // namespace
} // namespace selfdoc
