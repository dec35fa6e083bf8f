#include "console/terminal/ascii_glyphs.h"
#include "console/terminal/glyphs.h"

#include <gtest/gtest.h>

#include "rules/code_page_437.h"

namespace selfdoc {
namespace {

// Where no glyph above 0x7F can be sent, each still takes one cell as one
// printable ASCII character, and ASCII stays itself.
TEST(AsciiGlyphs, EveryByteIsOnePrintableCharacter)
{
    for (int byte = 0; byte < 256; ++byte) {
        const auto character = static_cast<std::uint8_t>(byte);
        const char ascii = ascii_glyph(character);
        EXPECT_GE(ascii, 0x20) << byte;
        EXPECT_LE(ascii, 0x7E) << byte;
        if (byte >= 0x20 && byte < 0x7F) {
            EXPECT_EQ(ascii, static_cast<char>(byte));
        }
        if (glyph_is_blank(character)) {
            EXPECT_EQ(ascii, ' ') << byte;
        }
    }
    struct Case {
        std::uint8_t byte;
        char ascii;
    };
    for (const Case test : {Case{0xCD, '='}, Case{0xBA, '|'}, Case{0xC9, '+'}, Case{0x1B, '<'},
                            Case{0x1A, '>'}, Case{0x18, '^'}, Case{0x82, 'e'}, Case{0x8E, 'A'},
                            Case{0xB0, ':'}, Case{0xDB, '#'}, Case{0xE1, 'B'}, Case{0xF8, 'o'}})
        EXPECT_EQ(ascii_glyph(test.byte), test.ascii) << static_cast<int>(test.byte);
}

// The DEC line-drawing set draws exactly the single box lines, and only
// with its letters, which it shows in place of themselves.
TEST(AsciiGlyphs, SingleBoxLinesThroughTheLineDrawingSet)
{
    int drawn = 0;
    for (int byte = 0; byte < 256; ++byte) {
        const char line = line_drawing_glyph(static_cast<std::uint8_t>(byte));
        if (line == 0)
            continue;
        ++drawn;
        EXPECT_TRUE(changed_by_line_drawing(line)) << byte;
        const char32_t glyph = screen_glyph(static_cast<std::uint8_t>(byte));
        EXPECT_TRUE(glyph >= U'\u2500' && glyph <= U'\u253C') << byte;
    }
    EXPECT_EQ(drawn, 11);
    EXPECT_EQ(line_drawing_glyph(0xDA), 'l');
    EXPECT_EQ(line_drawing_glyph(0xC4), 'q');
    EXPECT_EQ(line_drawing_glyph(0xCD), 0); // a double line is ASCII
    EXPECT_FALSE(changed_by_line_drawing('^'));
    EXPECT_TRUE(changed_by_line_drawing('a'));
}

TEST(Glyphs, AmbiguousWidthAsUnicodeGivesIt)
{
    struct Case {
        std::uint8_t byte;
        bool ambiguous;
    };
    for (const Case test : {Case{0xCD, true}, Case{0xC4, true}, Case{0x1B, true}, Case{0x82, true},
                            Case{0xE0, true}, Case{0xB1, true}, Case{0xB0, false}, Case{0x01, false},
                            Case{0x80, false}, Case{'A', false}, Case{0x9C, false}, Case{0xDE, false}})
        EXPECT_EQ(glyph_is_ambiguous(test.byte), test.ambiguous) << static_cast<int>(test.byte);
}

} // namespace
} // namespace selfdoc
