#include "commands/go_to_line.h"

#include <gtest/gtest.h>

#include <string>

#include "support/command_keys.h"
#include "support/screen_dump.h"
#include "support/test_pc.h"

namespace selfdoc {
namespace {

using test::TestViewer;
namespace key = test::command_keys;

constexpr char o = 'x'; // "other": neither a digit, a space nor NUL

TEST(LineNumberRule, TableOfFieldContents)
{
    struct Case {
        std::array<char, 4> places; // '\0' for NUL
        bool accepted;
        std::uint16_t number;
    };
    const Case cases[] = {
        {{'7', 0, '9', '9'}, true, 7},      {{'1', '2', '3', 0}, true, 123},
        {{'9', '9', '1', 0}, true, 991},    {{'0', '9', '9', '1'}, true, 991},
        {{'0', '0', '0', '2'}, true, 2},    {{'1', '0', '0', '0'}, true, 1000},
        {{'9', '9', '9', '9'}, true, 9999}, {{'0', 0, 0, 0}, true, 0},
        {{' ', '1', '2', 0}, true, 12},     {{' ', ' ', '1', '2'}, true, 12},
        {{' ', ' ', ' ', '9'}, true, 9},    {{'1', ' ', '2', 0}, true, 1},
        {{'1', '2', ' ', '5'}, true, 12},   {{'1', 0, o, o}, true, 1},
        {{0, '5', 0, 0}, false, 0},         {{' ', ' ', ' ', ' '}, false, 0},
        {{' ', 0, '5', 0}, false, 0},       {{' ', ' ', 0, 0}, false, 0},
        {{' ', ' ', ' ', 0}, false, 0},     {{'-', '5', 0, 0}, false, 0},
        {{'a', 0, 0, 0}, false, 0},         {{' ', o, 0, 0}, false, 0},
        {{'1', o, 0, 0}, false, 0},         {{'1', '2', o, 0}, false, 0},
        {{'1', '2', '3', o}, false, 0},
    };
    for (const Case& c : cases) {
        LineField field;
        for (int i = 0; i < 4; ++i)
            field.places[i] = static_cast<std::uint8_t>(c.places[i]);
        field.places[4] = '7'; // the spare place is never read
        std::uint16_t number = 0xFFFF;
        const std::string shown(c.places.begin(), c.places.end());
        ASSERT_EQ(read_line_number(field, number), c.accepted) << shown;
        if (c.accepted) {
            EXPECT_EQ(number, c.number) << shown;
        }
    }
}

// 991 lines with the end-of-file line, like the built-in manual.
class GoToLine : public ::testing::Test {
protected:
    GoToLine() : t(test::numbered_lines(990)) {}
    TestViewer t;
};

TEST(GoToLineResults, TableOfNumbers)
{
    struct Case {
        const char* typed;
        std::int16_t top_line; // -1: unchanged
    };
    const Case cases[] = {
        {"0", 0},     {"1", 0},    {"2", 1},     {"968", 967}, {"969", 968}, {"990", 989},
        {"991", 990}, {"992", -1}, {"9999", -1}, {" ", -1},    {"-5", -1},   {"", -1},
    };
    for (const Case& c : cases) {
        TestViewer v(test::numbered_lines(990));
        v.start({key::page_down, key::right}); // somewhere else first
        v.type(key::prompted(key::go_to, c.typed));
        EXPECT_EQ(v.block().top_line(), c.top_line < 0 ? 22 : c.top_line) << c.typed;
        EXPECT_EQ(v.block().column_offset(), 20) << c.typed;
    }
}

TEST_F(GoToLine, PromptOnTheStatusRow)
{
    t.start({key::page_down});
    t.type({key::go_to}); // the keys run out at the prompt
    EXPECT_EQ(test::compare_with_golden(t.pc().screen(), "go_to_line_prompt"), "");
    EXPECT_EQ(t.row_text(24).substr(0, 19), "Enter line number: ");
    EXPECT_EQ(t.row_text(24).substr(19, 4), "    ");
    EXPECT_EQ(t.attr(24, 18), 0x0F);
    EXPECT_EQ(t.attr(24, 19), 0x70);
    EXPECT_EQ(t.attr(24, 22), 0x70);
    EXPECT_EQ(t.attr(24, 23), 0x0F);
    EXPECT_EQ(t.pc().read_cursor().row, 24);
    EXPECT_EQ(t.pc().read_cursor().column, 19);
    // Nothing scrolled: the page is still in place.
    EXPECT_EQ(t.row_trimmed(1), "line 23");
}

TEST_F(GoToLine, LastLinesLeaveRowsBlankAndTheFieldKeepsTheNumber)
{
    t.start(key::prompted(key::go_to, "990"));
    EXPECT_EQ(test::compare_with_golden(t.pc().screen(), "go_to_line_990"), "");
    EXPECT_EQ(t.row_trimmed(1), "line 990");
    EXPECT_EQ(t.row_trimmed(2), "");
    EXPECT_EQ(t.row_text(24).substr(63), "Row=0990,Col=001 ");

    // The end-of-file line: nothing shows, the line number does.
    t.type(key::prompted(key::go_to, "991"));
    for (int row = 1; row <= 23; ++row)
        EXPECT_EQ(t.row_trimmed(row), "") << row;
    EXPECT_EQ(t.row_text(24).substr(63), "Row=0991,Col=001 ");

    // The field shows the last number; a digit typed overwrites its first.
    t.type({key::go_to});
    EXPECT_EQ(t.row_text(24).substr(19, 4), "991 ");
    std::vector<Key> digit = key::typed("1");
    digit.push_back(key::enter);
    t.type(digit);
    EXPECT_EQ(t.block().top_line(), 190);
}

} // namespace
} // namespace selfdoc
