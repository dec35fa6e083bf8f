#include "chain/command_chain.h"
#include "chain/command_table.h"

#include <gtest/gtest.h>

#include <string>

#include "support/screen_dump.h"
#include "support/test_pc.h"

namespace selfdoc {
namespace {

using test::TestViewer;
namespace keys = test::keys;

// Sixty lines; a colour code on line 10 and a sideways-long line 30.
std::string coloured_document()
{
    std::string text;
    for (int i = 1; i <= 60; ++i) {
        if (i == 10)
            text += "line 10 turns ~1Eyellow on blue~07 and back\n";
        else if (i == 23)
            text += "line 23 ends in ~4Fwhite on red\n";
        else if (i == 30)
            text += "line 30 " + std::string(40, '-') + " column 49 here: ~~X" + std::string(30, '=') + "|\n";
        else
            text += "line " + std::to_string(i) + "\n";
    }
    return text;
}

TEST(CommandTable, KnowsTheCommandKeysByScanCodeAlone)
{
    struct Case {
        std::uint8_t scan;
        CommandHandler handler; // nullptr: no command
    };
    const Case cases[] = {
        {scan::left, scroll_left},
        {scan::right, scroll_right},
        {scan::home, go_home},
        {scan::end, go_end},
        {scan::esc, quit_viewer},
        {scan::page_up, page_up},
        {scan::page_down, page_down},
        {scan::down, line_down},
        {scan::up, line_up},
        {scan::letter_t, print_document},
        {scan::letter_f, find_text},
        {scan::letter_c, continue_find},
        {scan::letter_n, goto_line},
        // F1 to F9 hand over the digits 1 to 9, F10 the digit 0.
        {scan::function_key(1), jump_key<'1'>},
        {scan::function_key(9), jump_key<'9'>},
        {scan::function_key(10), jump_key<'0'>},
        {scan::enter, nullptr},
        {scan::space, nullptr},
        {scan::tab, nullptr},
        {scan::letter_a, nullptr},
        {scan::shift_f1, nullptr},
        {scan::alt_f1, nullptr},
        {scan::f11, nullptr},
        {scan::ctrl_home, nullptr},
        {scan::ctrl_page_down, nullptr},
        {scan::caps_lock, nullptr}, // just below F1
        {scan::num_lock, nullptr},  // just above F10
        {scan::none, nullptr},
    };
    for (const Case& c : cases) {
        const CommandRow* row = command_for_scan(c.scan);
        EXPECT_EQ(row == nullptr ? nullptr : row->handler, c.handler) << std::hex << int{c.scan};
    }
}

TEST(CommandTable, EveryScanCodeOnceAndTheColumnsInStep)
{
    for (std::size_t a = 0; a < command_count; ++a) {
        EXPECT_EQ(command_keys[a], command_table[a].scan);
        EXPECT_EQ(command_handlers[a], command_table[a].handler);
        for (std::size_t b = a + 1; b < command_count; ++b)
            EXPECT_NE(command_keys[a], command_keys[b]) << command_table[a].name;
    }
}

TEST(StartUp, FirstScreen)
{
    TestViewer t(coloured_document(), "  Golden title");
    t.start();
    EXPECT_EQ(test::compare_with_golden(t.pc().screen(), "start_up"), "");
    EXPECT_EQ(t.row_trimmed(1), "line 1");
    EXPECT_EQ(t.row_trimmed(23), "line 23 ends in white on red");
    EXPECT_EQ(t.row_text(24).substr(63), "Row=0001,Col=001 ");
    EXPECT_EQ(t.pc().read_cursor().row, 24);
    EXPECT_EQ(t.pc().read_cursor().column, 79);
}

TEST(StartUp, ColourCodeAtTheFirstByteColoursTheClearedWindow)
{
    TestViewer coloured("~1Ffirst\nsecond\n");
    coloured.start();
    EXPECT_EQ(coloured.attr(1, 0), 0x1F);
    EXPECT_EQ(coloured.attr(12, 40), 0x1F);

    for (const char* start : {"~~1F\n", "~#1F\n", "~1 x\n", "~\n"}) {
        TestViewer plain(start);
        plain.start();
        EXPECT_EQ(plain.attr(12, 40), 0x07) << start;
        EXPECT_EQ(plain.viewer().text_attr, 0x07) << start;
    }
}

TEST(CommandLoop, KeysThatAreNoCommandChangeNothing)
{
    TestViewer t(coloured_document());
    t.start();
    const std::string before = test::dump_screen(t.pc().screen());
    t.type({keys::enter, keys::space, keys::tab, Key{0x1E, 'a'}, keys::shift_f1, keys::ctrl_home,
            Key{0x85, 0}, Key{0x76, 0}});
    EXPECT_EQ(test::dump_screen(t.pc().screen()), before);
    EXPECT_FALSE(t.pc().key_pending());
}

TEST(CommandLoop, UpAndPgUpOnTheFirstLineDrawNothing)
{
    TestViewer t(coloured_document());
    t.start();
    t.pc().screen().set_cell(24, 70, Cell{'?', 0x4E});
    t.pc().screen().set_cell(5, 5, Cell{'?', 0x4E});
    t.type({keys::up, keys::page_up});
    EXPECT_EQ(t.pc().screen().cell(24, 70), (Cell{'?', 0x4E}));
    EXPECT_EQ(t.pc().screen().cell(5, 5), (Cell{'?', 0x4E}));
}

TEST(CommandLoop, DownAtTheEndRedrawsTheStatusRowOnly)
{
    TestViewer t(coloured_document());
    t.start({keys::end});
    t.pc().screen().set_cell(24, 70, Cell{'?', 0x4E});
    t.pc().screen().set_cell(5, 5, Cell{'?', 0x4E});
    t.type({keys::down});
    EXPECT_EQ(t.block().top_line(), 37);
    EXPECT_EQ(t.pc().screen().cell(24, 70), (Cell{'8', 0x0F}));
    EXPECT_EQ(t.pc().screen().cell(5, 5), (Cell{'?', 0x4E}));
}

TEST(CommandLoop, PagingAndOneLineScrollsCarryTheColour)
{
    TestViewer t(coloured_document());
    t.start({keys::page_down});
    // Line 23 left white on red in force: the next page is cleared and drawn in it.
    EXPECT_EQ(test::compare_with_golden(t.pc().screen(), "page_down"), "");
    EXPECT_EQ(t.row_trimmed(1), "line 23 ends in white on red");
    EXPECT_EQ(t.attr(2, 0), 0x4F);
    EXPECT_EQ(t.attr(2, 79), 0x4F);

    // Back up: the first page now shows in white on red until line 10's codes.
    t.type({keys::page_up});
    EXPECT_EQ(t.attr(1, 0), 0x4F);
    EXPECT_EQ(t.attr(10, 0), 0x4F);
    EXPECT_EQ(t.attr(10, 14), 0x1E);
    EXPECT_EQ(t.attr(11, 0), 0x07);
    // Line 23 sets it again for the rest of the window and the next clear.
    EXPECT_EQ(t.attr(23, 79), 0x4F);

    // Down brings in line 24 in the colour in force, its row filled with it.
    t.type({keys::down, keys::down});
    EXPECT_EQ(test::compare_with_golden(t.pc().screen(), "two_lines_down"), "");
    EXPECT_EQ(t.row_trimmed(22), "line 24");
    EXPECT_EQ(t.attr(22, 0), 0x4F);
    EXPECT_EQ(t.attr(23, 79), 0x4F);
    EXPECT_EQ(t.row_text(24).substr(63), "Row=0003,Col=001 ");

    // Up brings back line 2 on row 1, again in the colour in force.
    t.type({keys::up});
    EXPECT_EQ(t.row_trimmed(1), "line 2");
    EXPECT_EQ(t.attr(1, 0), 0x4F);
    EXPECT_EQ(t.row_trimmed(23), "line 24");
}

TEST(CommandLoop, HomeKeepsTheColourInForce)
{
    TestViewer t(coloured_document());
    t.start({keys::page_down, keys::page_down, keys::home});
    EXPECT_EQ(t.block().top_line(), 0);
    EXPECT_EQ(t.attr(1, 0), 0x4F);
}

TEST(CommandLoop, SidewaysMovesSkipBytesOnEveryRow)
{
    TestViewer t(coloured_document());
    t.start({keys::page_down, keys::right, keys::right});
    EXPECT_EQ(test::compare_with_golden(t.pc().screen(), "sideways"), "");
    EXPECT_EQ(t.block().column_offset(), 40);
    // Line 30 is on row 8; it shows from its 41st byte.
    EXPECT_EQ(t.row_trimmed(8), "-------- column 49 here: ~X" + std::string(30, '=') + "|");
    EXPECT_EQ(t.row_text(24).substr(63), "Row=0023,Col=041 ");
    // A line shorter than the skip leaves its row blank.
    EXPECT_EQ(t.row_trimmed(7), "");

    // The one-line moves draw their new row from the same byte.
    t.type({keys::up});
    EXPECT_EQ(t.row_trimmed(9), "-------- column 49 here: ~X" + std::string(30, '=') + "|");
    t.type({keys::left, keys::left, keys::left});
    EXPECT_EQ(t.block().column_offset(), 0);
    EXPECT_EQ(t.row_trimmed(1), "line 22");
}

TEST(CommandLoop, EscQuitsAtOnceLeavingTheLastView)
{
    TestViewer t(coloured_document());
    t.start({keys::page_down});
    const std::string view = test::dump_screen(t.pc().screen());
    t.type({keys::esc, keys::page_down});
    EXPECT_EQ(test::compare_with_golden(t.pc().screen(), "quit"), "");
    // Rows 0 to 23 unchanged, row 24 blank in 0x07, cursor at 23,0.
    const std::string after = test::dump_screen(t.pc().screen());
    EXPECT_EQ(after.substr(0, 6 + 24 * 83), view.substr(0, 6 + 24 * 83));
    EXPECT_EQ(t.row_text(24), std::string(80, ' '));
    for (int column = 0; column < screen_columns; ++column)
        EXPECT_EQ(t.attr(24, column), 0x07);
    EXPECT_EQ(t.pc().read_cursor().row, 23);
    EXPECT_EQ(t.pc().read_cursor().column, 0);
    // The chain was left: the key after Esc is never read.
    EXPECT_TRUE(t.pc().key_pending());
}

TEST(CommandLoop, KeysTypedAheadRunInOrder)
{
    TestViewer t(coloured_document());
    t.start({keys::page_down, keys::page_down, keys::up, keys::right, keys::down, keys::down});
    EXPECT_EQ(t.block().top_line(), 37);
    EXPECT_EQ(t.block().column_offset(), 20);
    EXPECT_FALSE(t.pc().key_pending());
}

TEST(CommandLoop, ShortDocumentLeavesRowsBelowBlank)
{
    TestViewer t("only\nthree\nlines\n");
    t.start({keys::page_down, keys::end, keys::down});
    EXPECT_EQ(t.block().top_line(), 0);
    EXPECT_EQ(t.row_trimmed(3), "lines");
    EXPECT_EQ(t.row_trimmed(4), "");
    EXPECT_EQ(t.row_text(24).substr(63), "Row=0001,Col=001 ");
}

TEST(CommandLoop, EmptyDocumentShowsAnEmptyWindow)
{
    TestViewer t("");
    t.start({keys::down, keys::page_down, keys::end, keys::right});
    for (int row = 1; row <= 23; ++row)
        EXPECT_EQ(t.row_trimmed(row), "") << row;
    EXPECT_EQ(t.row_text(24).substr(63), "Row=0001,Col=021 ");
}

} // namespace
} // namespace selfdoc
