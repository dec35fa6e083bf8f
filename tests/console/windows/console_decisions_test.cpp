// What the Windows console backend decides on the console's reports: where
// the screen goes in windows of every size and after every resize, what a
// console of its own is sized to, what each control event does, which keys
// are carried out while the window is too small, and what the console is
// given to draw.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/windows/console_frame.h"
#include "console/windows/console_keys.h"
#include "console/windows/console_window.h"
#include "console/windows/control_events.h"
#include "console/windows/key_events.h"
#include "console/windows/key_queue.h"

namespace selfdoc {
namespace {

struct PlacementCase {
    std::string what;
    ConsoleRectangle window;
    ScreenPlacement expected;
};

TEST(ConsoleWindow, TheScreenAtTheTopLeftOfWhatTheWindowShows)
{
    const std::vector<PlacementCase> cases{
        {"80 x 25", {0, 0, 79, 24}, {false, 80, 25, 0, 0}},
        {"larger", {0, 0, 119, 29}, {false, 120, 30, 0, 0}},
        {"scrolled down a long buffer", {0, 300, 119, 329}, {false, 120, 30, 0, 300}},
        {"scrolled sideways", {8, 0, 99, 24}, {false, 92, 25, 8, 0}},
        {"one column short", {0, 0, 78, 24}, {true, 79, 25, 0, 0}},
        {"one row short", {0, 0, 79, 23}, {true, 80, 24, 0, 0}},
        {"much smaller", {0, 40, 59, 59}, {true, 60, 20, 0, 40}},
        {"one cell", {0, 0, 0, 0}, {true, 1, 1, 0, 0}},
        {"corners crossed", {10, 10, 5, 5}, {true, 0, 0, 10, 10}},
    };
    for (const PlacementCase& c : cases)
        EXPECT_EQ(place_screen(c.window), c.expected) << c.what;
}

TEST(ConsoleWindow, ResizesSwitchBetweenTheNoticeAndTheScreen)
{
    // The window sizes a person drags through, each with what shows.
    const std::vector<std::pair<ConsoleRectangle, bool>> drags{
        {{0, 0, 59, 19}, true},  {{0, 0, 79, 19}, true}, {{0, 0, 79, 24}, false},
        {{0, 0, 99, 39}, false}, {{0, 0, 79, 23}, true}, {{0, 0, 80, 25}, false},
    };
    for (const auto& [window, small] : drags)
        EXPECT_EQ(place_screen(window).small, small) << window.right + 1 << " x " << window.bottom + 1;
}

// Row 23, column 0, as on the PC: cmd's blank line before its prompt then
// goes to the blank bottom row and nothing scrolls.
TEST(ConsoleWindow, TheWayOutLeavesTheCursorAboveTheBlankBottomRow)
{
    EXPECT_EQ(way_out_cursor(place_screen({0, 0, 79, 24})), (BufferCell{0, 23}));
    EXPECT_EQ(way_out_cursor(place_screen({0, 300, 119, 329})), (BufferCell{0, 323}));
    EXPECT_EQ(way_out_cursor(place_screen({4, 10, 59, 19})), (BufferCell{4, 11})); // below the notice
    EXPECT_EQ(buffer_cell(place_screen({8, 100, 99, 139}), CursorPosition{24, 79}), (BufferCell{87, 124}));
}

TEST(ConsoleWindow, AConsoleOfItsOwnIsSizedTo80By25)
{
    struct SizingCase {
        unsigned processes;
        ConsoleSize largest;
        ConsoleSizing expected;
    };
    const std::vector<SizingCase> cases{
        {1, {240, 70}, {true, {80, 25}}}, // started by a double click
        {1, {80, 25}, {true, {80, 25}}},
        {1, {60, 20}, {true, {60, 20}}}, // a display too small: as near as it goes
        {1, {200, 20}, {true, {80, 20}}},
        {2, {240, 70}, {}}, // started from a shell: left as it is
        {3, {240, 70}, {}},
        {0, {240, 70}, {}}, // the count could not be had
        {1, {0, 0}, {}},
    };
    for (const SizingCase& c : cases)
        EXPECT_EQ(size_console(c.processes, c.largest), c.expected) << c.processes << " processes";
}

TEST(ControlEvents, CtrlCIsAKeyTheRestAreWaysOut)
{
    EXPECT_EQ(control_action(control_event::ctrl_c), ControlAction::type_ctrl_c);
    EXPECT_EQ(control_action(control_event::ctrl_break), ControlAction::leave);
    EXPECT_EQ(control_action(control_event::close), ControlAction::leave);
    EXPECT_EQ(control_action(control_event::logoff), ControlAction::leave);
    EXPECT_EQ(control_action(control_event::shutdown), ControlAction::leave);
    EXPECT_EQ(control_action(3), ControlAction::pass_on);
    EXPECT_EQ(control_action(7), ControlAction::pass_on);
    const Key typed = bios_key_for(ctrl_c_key_event());
    EXPECT_EQ(typed, (Key{scan::letter_c, 0x03}));
}

std::vector<Key> taken(KeyQueue& queue, bool small)
{
    std::vector<Key> keys;
    Key key{};
    while (queue.take(key, small))
        keys.push_back(key);
    return keys;
}

TEST(KeyQueue, RepeatsBecomeKeysAndTheSmallWindowKeepsOnlyEsc)
{
    const Key page_down{scan::page_down, 0};
    const Key esc{scan::esc, 0x1B};
    KeyQueue queue;
    queue.push_event(key_down(virtual_key::page_down, 0, 0, 3));
    queue.push_event(key_up(virtual_key::page_down, 0, 0, 3));
    queue.push_event(key_down(virtual_key::shift, 0));
    EXPECT_EQ(taken(queue, false), (std::vector<Key>{page_down, page_down, page_down}));

    // While too small, keys are dropped; Esc is still carried out.
    queue.push_event(key_down(virtual_key::page_down, 0));
    queue.push_event(key_down(virtual_key::escape, 0));
    queue.push_event(key_down(virtual_key::down, 0));
    EXPECT_EQ(taken(queue, true), (std::vector<Key>{esc}));
    EXPECT_FALSE(queue.pending());

    // A key held for longer than the queue holds fills it, and no more.
    EXPECT_EQ(queue.room(), KeyQueue::capacity);
    queue.push_event(key_down(virtual_key::down, 0, 0, 10));
    EXPECT_EQ(queue.room(), KeyQueue::capacity - 10);
    queue.push_event(key_down(virtual_key::down, 0, 0, 1000));
    EXPECT_EQ(queue.room(), 0U);
    EXPECT_EQ(taken(queue, false).size(), KeyQueue::capacity);
}

TEST(ConsoleFrame, CellsAreGlyphsAndThePcAttribute)
{
    EXPECT_EQ(console_cell(Cell{'A', 0x1E}), (ConsoleCell{u'A', 0x1E}));
    EXPECT_EQ(console_cell(Cell{0x01, 0x07}), (ConsoleCell{u'\u263A', 0x07}));
    EXPECT_EQ(console_cell(Cell{0xB3, 0x70}), (ConsoleCell{u'\u2502', 0x70}));
    EXPECT_EQ(console_cell(Cell{0x7F, 0xF0}), (ConsoleCell{u'\u2302', 0xF0}));
    EXPECT_EQ(console_cell(Cell{0x00, 0x17}), (ConsoleCell{u' ', 0x17}));
    EXPECT_EQ(console_cell(Cell{0xFF, 0x17}), (ConsoleCell{u' ', 0x17}));
    EXPECT_EQ(console_cell(Cell{0x1B, 0x07}).glyph, u'\u2190'); // never a control character
}

TEST(ConsoleFrame, OnlyTheChangedRowsAreWritten)
{
    PcScreen shown;
    PcScreen now;
    EXPECT_TRUE(changed_rows(shown.cells(), now.cells()).empty());
    now.set_cell(3, 10, Cell{'x', 0x07});
    EXPECT_EQ(changed_rows(shown.cells(), now.cells()), (RowSpan{3, 3}));
    now.set_cell(24, 0, Cell{' ', 0x0F});
    EXPECT_EQ(changed_rows(shown.cells(), now.cells()), (RowSpan{3, 24}));
    now.scroll_up(1, Window{1, 0, 23, 79}, 0x17);
    EXPECT_EQ(changed_rows(shown.cells(), now.cells()).first, 2);
}

TEST(ConsoleFrame, TheColourTableIsTheVgaPalette)
{
    const ColourTable table = vga_colour_table();
    EXPECT_EQ(table[0], 0x000000U);
    EXPECT_EQ(table[1], 0xAA0000U); // blue, as 0x00BBGGRR
    EXPECT_EQ(table[4], 0x0000AAU); // red
    EXPECT_EQ(table[6], 0x0055AAU); // brown
    EXPECT_EQ(table[7], 0xAAAAAAU);
    EXPECT_EQ(table[9], 0xFF5555U);
    EXPECT_EQ(table[14], 0x55FFFFU);
    EXPECT_EQ(table[15], 0xFFFFFFU);
}

} // namespace
} // namespace selfdoc
