#include "console/terminal/glyphs.h"

#include <gtest/gtest.h>

#include <string>

namespace selfdoc {
namespace {

struct GlyphCase {
    std::uint8_t character;
    const char* utf8;
};

class Glyphs : public ::testing::TestWithParam<GlyphCase> {};

TEST_P(Glyphs, ShowsTheCodePageGlyph)
{
    EXPECT_EQ(glyph_utf8(GetParam().character), GetParam().utf8);
}

INSTANTIATE_TEST_SUITE_P(CodePage437, Glyphs,
                         ::testing::Values(GlyphCase{0x00, " "}, GlyphCase{0x01, "☺"}, GlyphCase{0x02, "☻"},
                                           GlyphCase{0x07, "•"}, GlyphCase{0x0A, "◙"}, GlyphCase{0x0D, "♪"},
                                           GlyphCase{0x1B, "←"}, GlyphCase{0x1F, "▼"}, GlyphCase{'A', "A"},
                                           GlyphCase{0x7E, "~"}, GlyphCase{0x7F, "⌂"}, GlyphCase{0x80, "Ç"},
                                           GlyphCase{0x9E, "₧"}, GlyphCase{0xB0, "░"}, GlyphCase{0xB3, "│"},
                                           GlyphCase{0xC4, "─"}, GlyphCase{0xC9, "╔"}, GlyphCase{0xDB, "█"},
                                           GlyphCase{0xE1, "ß"}, GlyphCase{0xE6, "µ"}, GlyphCase{0xFE, "■"},
                                           GlyphCase{0xFF, " "}));

TEST(Glyphs, NoByteReachesTheTerminalAsAControlByte)
{
    for (int character = 0; character < 256; ++character) {
        const std::string_view glyph = glyph_utf8(static_cast<std::uint8_t>(character));
        ASSERT_FALSE(glyph.empty());
        for (const char byte : glyph) {
            const auto value = static_cast<unsigned char>(byte);
            EXPECT_TRUE(value >= 0x20 && value != 0x7F) << "character " << character;
        }
    }
}

TEST(Glyphs, OnlyNullSpaceAndFfAreBlank)
{
    for (int character = 0; character < 256; ++character) {
        const bool blank = character == 0x00 || character == ' ' || character == 0xFF;
        EXPECT_EQ(glyph_is_blank(static_cast<std::uint8_t>(character)), blank) << character;
    }
}

TEST(Glyphs, TypedCharactersMapBackToTheCodePage)
{
    for (int character = 0x80; character < 0xFF; ++character)
        EXPECT_EQ(cp437_from_code_point(glyph_code_point(static_cast<std::uint8_t>(character))), character);
    EXPECT_EQ(cp437_from_code_point(U'q'), 'q');
    EXPECT_EQ(cp437_from_code_point(U'€'), std::nullopt);
}

} // namespace
} // namespace selfdoc
