#include "chain/command_chain.h"

#include "commands/go_to_line.h"
#include "commands/jump_marks.h"
#include "commands/print.h"
#include "commands/text_search.h"
#include "commands/scrolling.h"
#include "screen/frame_rows.h"
#include "screen/renderer.h"

namespace selfdoc {

namespace {

constexpr std::uint8_t scan_f1 = 0x3B;
constexpr std::uint8_t scan_f10 = 0x44;
constexpr Window quit_row{status_row, 0, status_row, screen_columns - 1};

} // namespace

const std::array<std::uint8_t, command_key_count> command_keys{
    0x4B, // Left arrow
    0x4D, // Right arrow
    0x47, // Home
    0x4F, // End
    0x01, // Esc
    0x49, // PgUp
    0x51, // PgDn
    0x50, // Down arrow
    0x48, // Up arrow
    0x14, // T
    0x21, // F
    0x2E, // C
    0x31, // N
};

const std::array<CommandHandler, command_key_count + 1> command_handlers{
    scroll_left, scroll_right, go_home,        go_end,    quit_viewer,   page_up,   page_down,
    line_down,   line_up,      print_document, find_text, continue_find, goto_line, jump_to_mark,
};

bool command_for_scan(std::uint8_t scan, Command& command)
{
    for (std::uint8_t position = 0; position < command_key_count; ++position) {
        if (command_keys[position] == scan) {
            command = Command{position, 0};
            return true;
        }
    }
    if (scan < scan_f1 || scan > scan_f10)
        return false;
    // F1 to F9 give the digits 1 to 9, F10 gives 0.
    std::uint8_t mark = static_cast<std::uint8_t>(scan - 0x0A);
    if (mark == 0x3A)
        mark = '0';
    command = Command{function_key_position, mark};
    return true;
}

bool read_command(Viewer& viewer, Command& command)
{
    for (;;) {
        const KeyRead read = viewer.console.read_key();
        if (read.ended)
            return false;
        if (command_for_scan(read.key.scan, command))
            return true;
    }
}

void restart_view(Viewer& viewer)
{
    const Address text = viewer.segment.layout().text();
    if (viewer.block.byte(text) == byte_tilde)
        parse_colour_code(viewer, static_cast<Address>(text + 1));
}

void run_chain(Viewer& viewer, ResumeAt point)
{
    for (;;) {
        switch (point) {
        case ResumeAt::restart_view:
            restart_view(viewer);
            [[fallthrough]];
        case ResumeAt::redraw_all:
            clear_page_and_title(viewer);
            draw_page(viewer);
            [[fallthrough]];
        case ResumeAt::redraw_status:
            draw_status_line(viewer);
            [[fallthrough]];
        case ResumeAt::await_command: {
            Command command;
            if (!read_command(viewer, command))
                return;
            point = command_handlers[command.position](viewer, command.mark);
            break;
        }
        case ResumeAt::leave:
            return;
        }
    }
}

void start_viewer(Viewer& viewer)
{
    viewer.block.set_top_line(0);
    run_chain(viewer, ResumeAt::restart_view);
}

ResumeAt quit_viewer(Viewer& viewer, std::uint8_t /*mark*/)
{
    viewer.console.scroll_down(0, quit_row, quit_row_attr);
    viewer.console.set_cursor(status_row - 1, 0);
    return ResumeAt::leave;
}

} // namespace selfdoc
