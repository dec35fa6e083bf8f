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
#include "rules/scan_codes.h"
#include "state/resume_point.h"
#include "state/viewer.h"

namespace selfdoc {

// Tidies the bottom of the screen and leaves the chain.
ResumeAt quit_viewer(Viewer& viewer);

// A command handler; each says where the chain resumes.
using CommandHandler = ResumeAt (*)(Viewer& viewer);

struct CommandRow {
    uint8_t scan;
    CommandHandler handler;
    const char* name;
};

inline constexpr CommandRow command_table[] = {
    {scan::left, scroll_left, "scroll left"},
    {scan::right, scroll_right, "scroll right"},
    {scan::home, go_home, "first page"},
    {scan::end, go_end, "last page"},
    {scan::esc, quit_viewer, "quit"},
    {scan::page_up, page_up, "page up"},
    {scan::page_down, page_down, "page down"},
    {scan::down, line_down, "line down"},
    {scan::up, line_up, "line up"},
    {scan::letter_t, print_document, "print"},
    {scan::letter_f, find_text, "find"},
    {scan::letter_c, continue_find, "continue find"},
    {scan::letter_n, goto_line, "go to line"},
    // The function keys hand their digit to the jump-mark handler.
    {scan::function_key(1), jump_key<'1'>, "jump mark 1"},
    {scan::function_key(2), jump_key<'2'>, "jump mark 2"},
    {scan::function_key(3), jump_key<'3'>, "jump mark 3"},
    {scan::function_key(4), jump_key<'4'>, "jump mark 4"},
    {scan::function_key(5), jump_key<'5'>, "jump mark 5"},
    {scan::function_key(6), jump_key<'6'>, "jump mark 6"},
    {scan::function_key(7), jump_key<'7'>, "jump mark 7"},
    {scan::function_key(8), jump_key<'8'>, "jump mark 8"},
    {scan::function_key(9), jump_key<'9'>, "jump mark 9"},
    {scan::function_key(10), jump_key<'0'>, "jump mark 0"},
};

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

// The row of the command a scan code starts; nullptr for a key that is no
// command.
[[nodiscard]] const CommandRow* command_for_scan(uint8_t scan);

} // namespace selfdoc
