#include "rules/code_page_437.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "console/terminal/glyphs.h"

namespace selfdoc {
namespace {

struct GlyphCase {
    const char* name;
    std::uint8_t byte;
    const char* utf8;
};

class Glyphs : public ::testing::TestWithParam<GlyphCase> {};

std::string utf8_of(std::uint8_t byte)
{
    const Utf8Glyph& glyph = glyph_utf8(byte);
    return {reinterpret_cast<const char*>(glyph.bytes), glyph.length};
}

TEST_P(Glyphs, ShowTheCodePageGlyph)
{
    EXPECT_EQ(utf8_of(GetParam().byte), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(
    CodePage437, Glyphs,
    ::testing::Values(GlyphCase{"nul_blank", 0x00, " "}, GlyphCase{"smile", 0x01, "☺"},
                      GlyphCase{"dark_smile", 0x02, "☻"}, GlyphCase{"bullet", 0x07, "•"},
                      GlyphCase{"inverse_circle", 0x0A, "◙"}, GlyphCase{"note", 0x0D, "♪"},
                      GlyphCase{"left_arrow", 0x1B, "←"}, GlyphCase{"down_triangle", 0x1F, "▼"},
                      GlyphCase{"letter_a", 'A', "A"}, GlyphCase{"tilde", 0x7E, "~"},
                      GlyphCase{"house", 0x7F, "⌂"}, GlyphCase{"c_cedilla", 0x80, "Ç"},
                      GlyphCase{"peseta", 0x9E, "₧"}, GlyphCase{"light_shade", 0xB0, "░"},
                      GlyphCase{"vertical_line", 0xB3, "│"}, GlyphCase{"horizontal_line", 0xC4, "─"},
                      GlyphCase{"double_corner", 0xC9, "╔"}, GlyphCase{"full_block", 0xDB, "█"},
                      GlyphCase{"sharp_s", 0xE1, "ß"}, GlyphCase{"micro", 0xE6, "µ"},
                      GlyphCase{"square", 0xFE, "■"}, GlyphCase{"nbsp_blank", 0xFF, " "}),
    [](const ::testing::TestParamInfo<GlyphCase>& info) { return std::string(info.param.name); });

TEST(Glyphs, NoByteReachesTheTerminalAsAControlByte)
{
    for (int byte = 0; byte < 256; ++byte) {
        const std::string glyph = utf8_of(static_cast<std::uint8_t>(byte));
        ASSERT_FALSE(glyph.empty());
        for (const char part : glyph) {
            const auto value = static_cast<unsigned char>(part);
            EXPECT_TRUE(value >= 0x20 && value != 0x7F) << "byte " << byte;
        }
    }
}

TEST(Glyphs, OnlyNulSpaceAndFfAreBlank)
{
    for (int byte = 0; byte < 256; ++byte) {
        const bool blank = byte == 0x00 || byte == ' ' || byte == 0xFF;
        EXPECT_EQ(glyph_is_blank(static_cast<std::uint8_t>(byte)), blank) << byte;
    }
}

TEST(GlyphByte, EveryGlyphLeadsBackToItsByte)
{
    for (int byte = 0; byte < 256; ++byte) {
        std::uint8_t found = 0;
        ASSERT_TRUE(glyph_byte(code_page_437[byte], found)) << byte;
        EXPECT_EQ(found, byte);
    }
    std::uint8_t found = 0;
    EXPECT_FALSE(glyph_byte(U'€', found));
    EXPECT_FALSE(glyph_byte(U'\u2501', found));
}

// Typing a glyph of a low byte must not type a control character.
TEST(TypedByte, OnlyPrintableAsciiAndTheUpperHalf)
{
    for (int byte = 0; byte < 256; ++byte) {
        std::uint8_t found = 0;
        const bool typed = typed_byte(code_page_437[byte], found);
        const bool expected = (byte >= 0x20 && byte < 0x7F) || (byte >= 0x80 && byte < 0xFF);
        EXPECT_EQ(typed, expected) << byte;
        if (typed) {
            EXPECT_EQ(found, byte);
        }
    }
    std::uint8_t found = 0;
    EXPECT_FALSE(typed_byte(U'∟', found));
    EXPECT_FALSE(typed_byte(U'\t', found));
    EXPECT_FALSE(typed_byte(U'€', found));
}

} // namespace
} // namespace selfdoc
