// The commands: one table from the scan code of a key to its handler. A key
// counts by its place on the keyboard alone, so t, T, Ctrl+T and Alt+T all
// print; a scan code that is not in the table is no command.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "commands/go_to_line.h"
#include "commands/jump_marks.h"
#include "commands/print.h"
#include "commands/scrolling.h"
#include "commands/text_search.h"
#include "rules/fixed_array.h"
#include "rules/scan_codes.h"
#include "state/resume_point.h"
#include "state/viewer.h"

namespace selfdoc {

// Tidies the bottom of the screen and leaves the chain.
template <typename Words> ResumeAt quit_viewer(BasicViewer<Words>& viewer);

// A command handler; each says where the chain resumes.
template <typename Words> using CommandHandlerOf = ResumeAt (*)(BasicViewer<Words>& viewer);

template <typename Words> struct CommandRowOf {
    uint8_t scan;
    CommandHandlerOf<Words> handler;
    const char* name;
};

// The table of a layout: the same rows, the handlers built for its words.
template <typename Words>
inline constexpr CommandRowOf<Words> command_table_of[] = {
    {scan::left, scroll_left<Words>, "scroll left"},
    {scan::right, scroll_right<Words>, "scroll right"},
    {scan::home, go_home<Words>, "first page"},
    {scan::end, go_end<Words>, "last page"},
    {scan::esc, quit_viewer<Words>, "quit"},
    {scan::page_up, page_up<Words>, "page up"},
    {scan::page_down, page_down<Words>, "page down"},
    {scan::down, line_down<Words>, "line down"},
    {scan::up, line_up<Words>, "line up"},
    {scan::letter_t, print_document<Words>, "print"},
    {scan::letter_f, find_text<Words>, "find"},
    {scan::letter_c, continue_find<Words>, "continue find"},
    {scan::letter_n, goto_line<Words>, "go to line"},
    // The function keys hand their digit to the jump-mark handler.
    {scan::function_key(1), jump_key<'1', Words>, "jump mark 1"},
    {scan::function_key(2), jump_key<'2', Words>, "jump mark 2"},
    {scan::function_key(3), jump_key<'3', Words>, "jump mark 3"},
    {scan::function_key(4), jump_key<'4', Words>, "jump mark 4"},
    {scan::function_key(5), jump_key<'5', Words>, "jump mark 5"},
    {scan::function_key(6), jump_key<'6', Words>, "jump mark 6"},
    {scan::function_key(7), jump_key<'7', Words>, "jump mark 7"},
    {scan::function_key(8), jump_key<'8', Words>, "jump mark 8"},
    {scan::function_key(9), jump_key<'9', Words>, "jump mark 9"},
    {scan::function_key(10), jump_key<'0', Words>, "jump mark 0"},
};

using CommandHandler = CommandHandlerOf<ClassicWords>;
using CommandRow = CommandRowOf<ClassicWords>;
inline constexpr const auto& command_table = command_table_of<ClassicWords>;

inline constexpr size_t command_count = sizeof command_table / sizeof command_table[0];

// One column of the table, read by position.
template <typename T, T CommandRow::*Column> struct CommandColumn {
    constexpr T operator[](size_t position) const { return command_table[position].*Column; }
    [[nodiscard]] static constexpr size_t size() { return command_count; }
};

// The scan codes of the command keys and their handlers, position by
// position.
inline constexpr CommandColumn<uint8_t, &CommandRow::scan> command_keys{};
inline constexpr CommandColumn<CommandHandler, &CommandRow::handler> command_handlers{};

// The scan codes of the commands, the same in either layout's table, read
// at compile time: whether a key is a command asks nothing of a layout.
inline constexpr FixedArray<uint8_t, command_count> command_scan_codes = [] {
    FixedArray<uint8_t, command_count> scans{};
    for (size_t position = 0; position < command_count; ++position)
        scans[position] = command_table[position].scan;
    return scans;
}();

[[nodiscard]] constexpr bool is_command_scan(uint8_t scan)
{
    for (size_t position = 0; position < command_count; ++position) {
        if (command_scan_codes[position] == scan)
            return true;
    }
    return false;
}

// The row of the command a scan code starts; nullptr for a key that is no
// command.
template <typename Words = ClassicWords>
[[nodiscard]] const CommandRowOf<Words>* command_for_scan(uint8_t scan);

} // namespace selfdoc
