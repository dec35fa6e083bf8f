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
template <typename Words> void dismiss_print_trouble(BasicViewer<Words>& viewer)
{
    if (viewer.print_trouble == FileTrouble::none)
        return;
    viewer.print_trouble = FileTrouble::none;
    draw_status_line(viewer);
}

} // namespace

template <typename Words> const CommandRowOf<Words>* command_for_scan(uint8_t scan)
{
    for (const CommandRowOf<Words>& row : command_table_of<Words>) {
        if (row.scan == scan)
            return &row;
    }
    return nullptr;
}

template <typename Words> ResumeAt quit_viewer(BasicViewer<Words>& viewer)
{
    viewer.console.scroll_down(0, quit_row, quit_row_attr);
    viewer.console.set_cursor(status_row - 1, 0);
    return ResumeAt::leave;
}

template <typename Words> void restart_view(BasicViewer<Words>& viewer)
{
    using Address = typename Words::Address;
    const Address text = viewer.segment.layout().template text<Words>();
    if (viewer.block.byte(text) == byte_tilde)
        parse_colour_code(viewer, static_cast<Address>(text + 1));
}

template <typename Words> void run_chain(BasicViewer<Words>& viewer, ResumeAt point)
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

template <typename Words> void start_viewer(BasicViewer<Words>& viewer)
{
    if constexpr (Words::sized_segment)
        viewer.line_field.capacity = line_field_places(static_cast<uint32_t>(viewer.block.line_count()));
    viewer.block.set_top_line(0);
    run_chain(viewer, ResumeAt::restart_view);
}

template <typename Words> bool press_key(BasicViewer<Words>& viewer, Key key)
{
    dismiss_print_trouble(viewer);
    if (viewer.waiting == Waiting::command) {
        // A key that is no command is dropped: nothing is drawn.
        if (const CommandRowOf<Words>* row = command_for_scan<Words>(key.scan))
            run_chain(viewer, row->handler(viewer));
    } else if (viewer.waiting == Waiting::field_key) {
        const FieldStep step = take_field_key(viewer.console, viewer.edit, viewer.insert_mode, key);
        if (step.done)
            run_chain(viewer, viewer.finish(viewer, step.ended_by));
    }
    return viewer_running(viewer);
}

template <typename Words> bool viewer_running(const BasicViewer<Words>& viewer)
{
    return viewer.waiting != Waiting::nothing;
}

template <typename Words> void run_viewer(BasicViewer<Words>& viewer)
{
    start_viewer(viewer);
    read_keys(viewer);
}

template <typename Words> void read_keys(BasicViewer<Words>& viewer)
{
    while (viewer_running(viewer)) {
        const KeyRead read = viewer.console.read_key();
        if (read.ended)
            return;
        press_key(viewer, read.key);
    }
}

#if SELFDOC_CLASSIC_LAYOUT
template const CommandRow* command_for_scan<ClassicWords>(uint8_t);
template ResumeAt quit_viewer(Viewer&);
template void restart_view(Viewer&);
template void run_chain(Viewer&, ResumeAt);
template void start_viewer(Viewer&);
template bool press_key(Viewer&, Key);
template bool viewer_running(const Viewer&);
template void run_viewer(Viewer&);
template void read_keys(Viewer&);
#endif
#if SELFDOC_LARGE_LAYOUT
template const CommandRowOf<LargeWords>* command_for_scan<LargeWords>(uint8_t);
template ResumeAt quit_viewer(LargeViewer&);
template void restart_view(LargeViewer&);
template void run_chain(LargeViewer&, ResumeAt);
template void start_viewer(LargeViewer&);
template bool press_key(LargeViewer&, Key);
template bool viewer_running(const LargeViewer&);
template void run_viewer(LargeViewer&);
template void read_keys(LargeViewer&);
#endif

} // namespace selfdoc
