#include "chain/command_chain.h"

#include "chain/command_table.h"
#include "field/field_editor.h"
#include "screen/frame_rows.h"
#include "screen/renderer.h"

namespace selfdoc {

namespace {

constexpr Window quit_row{status_row, 0, status_row, screen_columns - 1};

// The line of a print's trouble stays until the next key: the status row
// comes back before that key is carried out, whatever the key draws.
void dismiss_print_trouble(Viewer& viewer)
{
    if (viewer.print_trouble == FileTrouble::none)
        return;
    viewer.print_trouble = FileTrouble::none;
    draw_status_line(viewer);
}

} // namespace

const CommandRow* command_for_scan(uint8_t scan)
{
    for (const CommandRow& row : command_table) {
        if (row.scan == scan)
            return &row;
    }
    return nullptr;
}

ResumeAt quit_viewer(Viewer& viewer)
{
    viewer.console.scroll_down(0, quit_row, quit_row_attr);
    viewer.console.set_cursor(status_row - 1, 0);
    return ResumeAt::leave;
}

void restart_view(Viewer& viewer)
{
    const Address text = viewer.segment.layout().text();
    if (viewer.block.byte(text) == byte_tilde)
        parse_colour_code(viewer, static_cast<Address>(text + 1));
}

void run_chain(Viewer& viewer, ResumeAt point)
{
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
    case ResumeAt::await_command:
        viewer.waiting = Waiting::command;
        return;
    case ResumeAt::await_field:
        viewer.waiting = Waiting::field_key;
        return;
    case ResumeAt::leave:
        viewer.waiting = Waiting::nothing;
        return;
    }
}

void start_viewer(Viewer& viewer)
{
    viewer.block.set_top_line(0);
    run_chain(viewer, ResumeAt::restart_view);
}

bool press_key(Viewer& viewer, Key key)
{
    dismiss_print_trouble(viewer);
    if (viewer.waiting == Waiting::command) {
        // A key that is no command is dropped: nothing is drawn.
        if (const CommandRow* row = command_for_scan(key.scan))
            run_chain(viewer, row->handler(viewer));
    } else if (viewer.waiting == Waiting::field_key) {
        const FieldStep step = take_field_key(viewer.console, viewer.edit, viewer.insert_mode, key);
        if (step.done)
            run_chain(viewer, viewer.edit.finish(viewer, step.ended_by));
    }
    return viewer_running(viewer);
}

bool viewer_running(const Viewer& viewer)
{
    return viewer.waiting != Waiting::nothing;
}

void run_viewer(Viewer& viewer)
{
    start_viewer(viewer);
    read_keys(viewer);
}

void read_keys(Viewer& viewer)
{
    while (viewer_running(viewer)) {
        const KeyRead read = viewer.console.read_key();
        if (read.ended)
            return;
        press_key(viewer, read.key);
    }
}

} // namespace selfdoc
