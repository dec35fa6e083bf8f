#include "screen/renderer.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_pc.h"

namespace selfdoc {
namespace {

using test::TestViewer;

constexpr Cell sentinel{'@', 0x99};

struct Drawn {
    std::string shown; // the row's characters up to the first untouched cell
    std::string attrs; // their attributes, two hex digits each
    std::uint8_t text_attr_after = 0;
};

// Draws the one line of a document on row 1 over a row of sentinels.
Drawn draw_line(const std::string& line, std::int16_t column_offset = 0, std::uint8_t attr_before = 0x07)
{
    TestViewer t(line + "\n");
    for (int column = 0; column < screen_columns; ++column)
        t.pc().screen().set_cell(1, column, sentinel);
    t.viewer().text_attr = attr_before;
    t.block().set_column_offset(column_offset);
    t.block().set_draw_row(1);
    draw_document_line(t.viewer(), 0);

    Drawn drawn;
    const std::string attrs = t.row_attrs(1);
    for (int column = 0; column < screen_columns; ++column) {
        if (t.pc().screen().cell(1, column) == sentinel)
            break;
        drawn.shown.push_back(static_cast<char>(t.pc().screen().cell(1, column).character));
        drawn.attrs += attrs.substr(2 * static_cast<std::size_t>(column), 2);
    }
    drawn.text_attr_after = t.viewer().text_attr;
    return drawn;
}

struct Case {
    std::string line;
    std::int16_t column_offset;
    std::string shown;
    std::string attrs;
    std::uint8_t after;
};

// The markup table, with the attribute 0x07 in force before each line.
TEST(RenderLine, WorkedExamples)
{
    const Case cases[] = {
        {"ab~1Ecd", 0, "abcd", "07071E1E", 0x1E},
        {"~4f", 0, "", "", 0x4F},
        {"~~x", 0, "~x", "0707", 0x07},
        {"~~1F", 0, "~1F", "070707", 0x07},
        {"~~~1F", 0, "~", "07", 0x1F},
        {"a~#3b", 0, "ab", "0707", 0x07},
        {"~#~x", 0, "x", "07", 0x07},
        {"ab~#", 0, "ab", "0707", 0x07},
        {"~7z", 0, "7z", "0707", 0x07},
        {"~1~2Fq", 0, "1q", "072F", 0x2F},
        {"~G1", 0, "~G1", "070707", 0x07},
        {"ab~", 0, "ab~", "070707", 0x07},
        {"a\tb", 0, "a\tb", "070707", 0x07},
        {"~E1~e1", 0, "", "", 0xE1},
        {"~a0X~A0Y", 0, "XY", "A0A0", 0xA0},
        {"\x1B[2J\x07\x1A", 0, "\x1B[2J\x07\x1A", "070707070707", 0x07},
        {"abcdef~1Fxyz", 6, "xyz", "1F1F1F", 0x1F},
        {"abc", 6, "", "", 0x07},
        {"abcdef", 6, "", "", 0x07},
        {"abcde~~12", 6, "", "", 0x12},
        {"ab~#1cdefgh", 6, "defgh", "0707070707", 0x07},
        {"~1Fabcdefgh", 6, "defgh", "0707070707", 0x07},
        {"abcde~1Fxy", 6, "1Fxy", "07070707", 0x07},
    };
    for (const Case& c : cases) {
        const Drawn drawn = draw_line(c.line, c.column_offset);
        EXPECT_EQ(drawn.shown, c.shown) << c.line << " @" << c.column_offset;
        EXPECT_EQ(drawn.attrs, c.attrs) << c.line << " @" << c.column_offset;
        EXPECT_EQ(drawn.text_attr_after, c.after) << c.line << " @" << c.column_offset;
    }
}

TEST(RenderLine, StopsAfterEightyGlyphs)
{
    // A colour code behind the 80th glyph is never read.
    Drawn drawn = draw_line(std::string(80, 'x') + "~1E");
    EXPECT_EQ(drawn.shown, std::string(80, 'x'));
    EXPECT_EQ(drawn.text_attr_after, 0x07);

    // 79 glyphs, a colour code, two more: the 80th shows in the new colour.
    drawn = draw_line(std::string(79, 'x') + "~1Eyz");
    EXPECT_EQ(drawn.shown, std::string(79, 'x') + "y");
    EXPECT_EQ(drawn.attrs.substr(158), "1E");
    EXPECT_EQ(drawn.text_attr_after, 0x1E);

    // The budget counts glyphs, not bytes.
    std::string tildes;
    for (int i = 0; i < 85; ++i)
        tildes += "~~";
    EXPECT_EQ(draw_line(tildes).shown, std::string(80, '~'));
    EXPECT_EQ(draw_line("~#1~#2" + std::string(80, 'a') + "~1F").shown, std::string(80, 'a'));
}

TEST(RenderLine, DrawsInTheAttributeInForce)
{
    const Drawn drawn = draw_line("plain", 0, 0x4E);
    EXPECT_EQ(drawn.attrs, "4E4E4E4E4E");
    EXPECT_EQ(drawn.text_attr_after, 0x4E);
}

TEST(ParseColourCode, ReadsTwoHexDigits)
{
    struct Code {
        std::string bytes;
        bool taken;
        std::uint8_t attr;
    };
    const Code codes[] = {
        {"1E", true, 0x1E},
        {"1e", true, 0x1E},
        {"fF", true, 0xFF},
        {"09", true, 0x09},
        {"1G", false, 0x07},
        {"G1", false, 0x07},
        {"1\r", false, 0x07},
        {"\xB0"
         "1",
         false, 0x07},
    };
    for (const Code& code : codes) {
        TestViewer t(code.bytes + "\n");
        const Address after = parse_colour_code(t.viewer(), text_address);
        EXPECT_EQ(after, code.taken ? text_address + 2 : text_address) << code.bytes;
        EXPECT_EQ(t.viewer().text_attr, code.attr) << code.bytes;
    }
}

TEST(DrawPage, StopsBeforeTheEndOfFileLine)
{
    TestViewer t("one\ntwo\n");
    for (int row = 1; row <= 23; ++row)
        t.pc().screen().set_cell(row, 0, sentinel);
    draw_page(t.viewer());
    EXPECT_EQ(t.row_trimmed(1), "one");
    EXPECT_EQ(t.row_trimmed(2), "two");
    for (int row = 3; row <= 23; ++row)
        EXPECT_EQ(t.pc().screen().cell(row, 0), sentinel) << row;

    // With the top on the end-of-file line nothing is drawn at all.
    t.block().set_top_line(2);
    t.pc().screen().set_cell(1, 0, sentinel);
    draw_page(t.viewer());
    EXPECT_EQ(t.pc().screen().cell(1, 0), sentinel);
}

} // namespace
} // namespace selfdoc
