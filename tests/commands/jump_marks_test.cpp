#include "commands/jump_marks.h"

#include <gtest/gtest.h>

#include <string>

#include "support/command_keys.h"
#include "support/screen_dump.h"
#include "support/test_pc.h"

namespace selfdoc {
namespace {

using test::TestViewer;
namespace key = test::command_keys;

constexpr int not_found = -1;

TEST(FindMarkInLine, Scanner)
{
    struct Case {
        const char* line;
        char mark;
        int start;
        int tilde; // the mark's tilde within the line, or not_found
    };
    const Case cases[] = {
        {"~#1 at the start", '1', 0, 0},
        {"abc~#1", '1', 0, 3},
        {"abc~#1", '2', 0, not_found},
        {"~#33 the mark character comes once", '3', 0, 0},
        {"~~#1 escaped tilde, then text", '1', 0, not_found},
        {"~~~#1 escaped tilde, then a mark", '1', 0, 2},
        {"ends in a tilde and number sign ~#", '1', 0, not_found},
        {"ends in a tilde ~", '1', 0, not_found},
        {"~#~#5 a tilde as mark character starts new markup", '5', 0, 2},
        {"~#2~#1", '1', 0, 3},
        {"~4F~#3 after a colour code", '3', 0, 3},
        {"~#1 and ~#1", '1', 1, 8},
        {"~#1 and ~#1", '1', 9, not_found},
    };
    for (const Case& c : cases) {
        TestViewer t(std::string(c.line) + "\n~#1 ~#2 ~#3 ~#5\n");
        const DocumentBlock& block = t.block();
        const Address start = block.line_start(0);
        Address tilde = 0;
        const bool found = find_mark_in_line(block, static_cast<Address>(start + c.start),
                                             static_cast<std::uint8_t>(c.mark), tilde);
        ASSERT_EQ(found, c.tilde != not_found) << c.line;
        if (found) {
            EXPECT_EQ(tilde - start, c.tilde) << c.line;
        }
    }
}

// Sixty lines: a mark 4 at byte 0 of line 40, a mark 7 at byte 30 of
// line 12, two marks 2 in line 20, a mark 0 in line 0 and a mark 9 in
// line 58.
std::string marked_document()
{
    std::string text;
    for (int i = 0; i < 60; ++i) {
        const std::string n = std::to_string(i);
        if (i == 0)
            text += "line 0 ~#0holds mark 0\n";
        else if (i == 12)
            text += "line 12 with mark 7 at byte 30~#7 and text after it\n";
        else if (i == 20)
            text += "line 20 ~#2first, ~#2second\n";
        else if (i == 40)
            text += "~#4line 40 begins with mark 4\n";
        else if (i == 58)
            text += "line 58 ~#9near the end\n";
        else
            text += "line " + n + " is a longer line of plain text, " + n + " again\n";
    }
    return text;
}

TEST(JumpToMark, SetsTheTopLineAndTheOffsetOfTheTilde)
{
    struct Case {
        char digit;
        std::int16_t top_line;
        std::int16_t column_offset;
    };
    const Case cases[] = {
        {'4', 40, 0}, {'7', 12, 30}, {'2', 20, 8}, {'0', 0, 7}, // F10, in line 0 through the wrap pass
        {'9', 58, 8},                                           // not clamped to the last full page
        {'5', 5, 20},                                           // no such mark: nothing changes
    };
    for (const Case& c : cases) {
        TestViewer t(marked_document());
        t.start(key::prompted(key::go_to, "6"));
        t.type({key::right, key::function_key(c.digit)});
        EXPECT_EQ(t.block().top_line(), c.top_line) << c.digit;
        EXPECT_EQ(t.block().column_offset(), c.column_offset) << c.digit;
    }
}

TEST(JumpToMark, RowsShowFromTheMarksTilde)
{
    TestViewer t(marked_document());
    t.start({key::function_key('7')});
    EXPECT_EQ(test::compare_with_golden(t.pc().screen(), "jump_mark_at_byte_30"), "");
    EXPECT_EQ(t.row_trimmed(1), " and text after it");
    EXPECT_EQ(t.row_trimmed(2), "ain text, 13 again");
    EXPECT_EQ(t.row_text(24).substr(63), "Row=0013,Col=031 ");
    t.type({key::right});
    EXPECT_EQ(t.block().column_offset(), 50);
    t.type({key::function_key('7'), key::left});
    EXPECT_EQ(t.block().column_offset(), 10);
}

TEST(JumpToMark, RepeatedKeyVisitsEachMarkThenWraps)
{
    TestViewer t(marked_document());
    t.start({key::function_key('2')});
    EXPECT_EQ(t.block().column_offset(), 8);
    t.type({key::function_key('2')});
    EXPECT_EQ(t.block().column_offset(), 18);
    t.type({key::function_key('2')});
    EXPECT_EQ(t.block().top_line(), 20);
    EXPECT_EQ(t.block().column_offset(), 8);
    // A single mark: the same view again.
    t.type({key::function_key('4'), key::function_key('4')});
    EXPECT_EQ(t.block().top_line(), 40);
    EXPECT_EQ(t.block().column_offset(), 0);
}

TEST(JumpToMark, DocumentWithoutMarksOnlyRedraws)
{
    TestViewer t(test::numbered_lines(40));
    t.start({key::page_down});
    const std::string before = test::dump_screen(t.pc().screen());
    t.pc().screen().set_cell(5, 70, Cell{'?', 0x4E});
    t.type({key::function_key('1'), key::function_key('0')});
    EXPECT_EQ(test::dump_screen(t.pc().screen()), before);
}

} // namespace
} // namespace selfdoc
