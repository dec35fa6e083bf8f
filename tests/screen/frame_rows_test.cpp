#include "screen/frame_rows.h"

#include <gtest/gtest.h>

#include <string>

#include "support/test_pc.h"

namespace selfdoc {
namespace {

using test::TestViewer;

std::string status_numbers(std::uint16_t row, std::uint16_t column)
{
    StatusLine line = status_line_template;
    fill_status_numbers(line, row, column);
    return std::string(line.begin() + 59, line.end());
}

TEST(StatusLine, TemplateAndNumbers)
{
    const StatusLine line = status_line_template;
    const std::string text(line.begin(), line.end());
    EXPECT_EQ(text.substr(0, 36), "Esc=Quit,T=Print,F=Find,C=Cont,Keys=");
    EXPECT_EQ(text.substr(36, 8), "\x18,\x19,\x1A,\x1B,");
    EXPECT_EQ(text.substr(44, 19), "PgUp,PgDn,Home,End,");
    EXPECT_EQ(text.substr(63), "Row=0000,Col=000 ");

    // Numbers too wide for their places push out the closing blank, then
    // the comma between them, then the comma after End; the whole number
    // shows.
    struct Case {
        std::uint16_t row;
        std::uint16_t column;
        const char* tail; // columns 59 to 79
    };
    const Case cases[] = {
        {1, 1, "End,Row=0001,Col=001 "},         {967, 20, "End,Row=0967,Col=020 "},
        {9999, 999, "End,Row=9999,Col=999 "},    {1, 1000, "End,Row=0001,Col=1000"},
        {1, 1021, "End,Row=0001,Col=1021"},      {10000, 1, "End,Row=10000,Col=001"},
        {12345, 1021, "End,Row=12345Col=1021"},  {1, 12345, "End,Row=0001Col=12345"},
        {32767, 65535, "EndRow=32767Col=65535"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(status_numbers(c.row, c.column), c.tail) << c.row << "," << c.column;

    // The comma after End comes back once the numbers shrink again.
    StatusLine wide = status_line_template;
    fill_status_numbers<std::uint16_t>(wide, 32767, 65535);
    fill_status_numbers<std::uint16_t>(wide, 1, 1);
    EXPECT_EQ(std::string(wide.begin() + 59, wide.end()), "End,Row=0001,Col=001 ");
}

// The large layout's 32-bit numbers: up to seven digits of line and three
// of column the classic rule still fits; wider ones shorten the key list
// by whole keys from its end, and it comes back whole when they shrink.
TEST(StatusLine, LargeLayoutNumbers)
{
    struct Case {
        std::uint32_t row;
        std::uint32_t column;
        const char* tail; // columns 44 to 79
    };
    const Case cases[] = {
        {1, 1, "PgUp,PgDn,Home,End,Row=0001,Col=001 "},
        {223674, 1, "PgUp,PgDn,Home,End,Row=223674Col=001"},
        {1000000, 1, "PgUp,PgDn,Home,EndRow=1000000Col=001"},
        {1000000, 1021, "PgUp,PgDn,Home,  Row=1000000Col=1021"},
        {12345678, 1, "PgUp,PgDn,Home,  Row=12345678Col=001"},
        {1, 16777216, "PgUp,PgDn,Home, Row=0001Col=16777216"},
        {4294967295U, 4294967295U, "PgUp,   Row=4294967295Col=4294967295"},
    };
    StatusLine small = status_line_template;
    fill_status_numbers(small, std::uint32_t{1}, std::uint32_t{1});
    for (const Case& c : cases) {
        StatusLine line = status_line_template;
        fill_status_numbers(line, c.row, c.column);
        EXPECT_EQ(std::string(line.begin() + 44, line.end()), c.tail) << c.row << "," << c.column;
        fill_status_numbers(line, std::uint32_t{1}, std::uint32_t{1});
        EXPECT_EQ(line, small) << c.row << "," << c.column;
    }
}

TEST(StatusLine, DrawsRow24InBrightWhiteAndLeavesTheCursorAtColumn79)
{
    TestViewer t("x\n");
    t.block().set_top_line(966);
    t.block().set_column_offset(19);
    draw_status_line(t.viewer());
    EXPECT_EQ(t.row_text(24).substr(63), "Row=0967,Col=020 ");
    for (int column = 0; column < screen_columns; ++column)
        EXPECT_EQ(t.attr(24, column), 0x0F);
    EXPECT_EQ(t.pc().read_cursor().row, 24);
    EXPECT_EQ(t.pc().read_cursor().column, 79);
}

TEST(ClearPageAndTitle, BlanksTheWindowInTextAttrAndWritesTheTitle)
{
    TestViewer t("x\n", "The Title");
    for (int row = 0; row < screen_rows; ++row)
        for (int column = 0; column < screen_columns; ++column)
            t.pc().screen().set_cell(row, column, Cell{'#', 0x5A});
    t.viewer().text_attr = 0x1E;
    clear_page_and_title(t.viewer());

    EXPECT_EQ(t.row_text(0).substr(0, 78), "The Title" + std::string(69, ' '));
    EXPECT_EQ(t.pc().screen().cell(0, 78).character, 0); // the closing NUL
    for (int column = 0; column < 79; ++column)
        EXPECT_EQ(t.attr(0, column), 0x0F);
    // Column 79 of the title row keeps what the screen held before.
    EXPECT_EQ(t.pc().screen().cell(0, 79), (Cell{'#', 0x5A}));
    for (int row = 1; row <= 23; ++row)
        for (int column = 0; column < screen_columns; ++column)
            ASSERT_EQ(t.pc().screen().cell(row, column), (Cell{' ', 0x1E})) << row << "," << column;
    EXPECT_EQ(t.row_text(24), std::string(80, '#'));
    EXPECT_EQ(t.pc().read_cursor().row, 0);
    EXPECT_EQ(t.pc().read_cursor().column, 79);
}

TEST(WindowScrolls, MoveRowsOneToTwentyThreeOnly)
{
    TestViewer t("x\n");
    for (int row = 0; row < screen_rows; ++row)
        t.pc().screen().set_cell(row, 0, Cell{static_cast<std::uint8_t>('A' + row), 0x07});
    t.pc().set_cursor(24, 79);
    t.viewer().text_attr = 0x2A;
    scroll_window_up(t.viewer());
    EXPECT_EQ(t.pc().screen().cell(0, 0).character, 'A');
    EXPECT_EQ(t.pc().screen().cell(1, 0).character, 'C');
    EXPECT_EQ(t.pc().screen().cell(22, 0).character, 'X');
    EXPECT_EQ(t.pc().screen().cell(23, 0), (Cell{' ', 0x2A}));
    EXPECT_EQ(t.pc().screen().cell(24, 0).character, 'Y');

    t.viewer().text_attr = 0x3B;
    scroll_window_down(t.viewer());
    EXPECT_EQ(t.pc().screen().cell(1, 0), (Cell{' ', 0x3B}));
    EXPECT_EQ(t.pc().screen().cell(2, 0).character, 'C');
    EXPECT_EQ(t.pc().screen().cell(23, 0).character, 'X');
    EXPECT_EQ(t.pc().screen().cell(24, 0).character, 'Y');
    EXPECT_EQ(t.pc().read_cursor().row, 24);
    EXPECT_EQ(t.pc().read_cursor().column, 79);
}

} // namespace
} // namespace selfdoc
