#include "commands/scrolling.h"

#include "screen/frame_rows.h"
#include "screen/renderer.h"

namespace selfdoc {

namespace {

// The largest top_line that still shows a full page: the last line that can
// appear is line_count - 2, and 23 rows end there.
constexpr int16_t last_page_gap = 24;

int16_t add(int16_t value, int delta)
{
    return static_cast<int16_t>(value + delta);
}

} // namespace

void clamp_top(Viewer& viewer)
{
    DocumentBlock& block = viewer.block;
    if (block.top_line() < 0) {
        block.set_top_line(0);
        return;
    }
    if (block.line_count() <= text_rows) {
        block.set_top_line(0);
        return;
    }
    const int16_t last_top = add(block.line_count(), -last_page_gap);
    if (block.top_line() > last_top)
        block.set_top_line(last_top);
}

ResumeAt scroll_left(Viewer& viewer)
{
    int16_t offset = add(viewer.block.column_offset(), -column_step);
    if (offset < 0)
        offset = 0;
    viewer.block.set_column_offset(offset);
    return ResumeAt::redraw_all;
}

ResumeAt scroll_right(Viewer& viewer)
{
    int16_t offset = add(viewer.block.column_offset(), column_step);
    // A mark far along a long line may have set an offset so large that
    // the addition wraps; it then goes back to the limit as well.
    if (offset >= column_limit || offset < 0)
        offset = column_limit;
    viewer.block.set_column_offset(offset);
    return ResumeAt::redraw_all;
}

ResumeAt go_home(Viewer& viewer)
{
    viewer.block.set_column_offset(0);
    viewer.block.set_top_line(0);
    return ResumeAt::restart_view;
}

ResumeAt go_end(Viewer& viewer)
{
    viewer.block.set_column_offset(0);
    viewer.block.set_top_line(add(viewer.block.line_count(), -last_page_gap));
    clamp_top(viewer);
    return ResumeAt::redraw_all;
}

ResumeAt page_up(Viewer& viewer)
{
    if (viewer.block.top_line() == 0)
        return ResumeAt::await_command;
    viewer.block.set_top_line(add(viewer.block.top_line(), -page_step));
    clamp_top(viewer);
    return ResumeAt::redraw_all;
}

ResumeAt page_down(Viewer& viewer)
{
    viewer.block.set_top_line(add(viewer.block.top_line(), page_step));
    clamp_top(viewer);
    return ResumeAt::redraw_all;
}

ResumeAt line_up(Viewer& viewer)
{
    if (viewer.block.top_line() == 0)
        return ResumeAt::await_command;
    viewer.block.set_top_line(add(viewer.block.top_line(), -1));
    scroll_window_down(viewer);
    viewer.block.set_draw_row(first_text_row);
    draw_document_line(viewer, viewer.block.top_line());
    return ResumeAt::redraw_status;
}

ResumeAt line_down(Viewer& viewer)
{
    const int16_t line_count = viewer.block.line_count();
    if (line_count <= text_rows || viewer.block.top_line() >= add(line_count, -last_page_gap))
        return ResumeAt::redraw_status;
    viewer.block.set_top_line(add(viewer.block.top_line(), 1));
    scroll_window_up(viewer);
    viewer.block.set_draw_row(last_text_row);
    draw_document_line(viewer, add(viewer.block.top_line(), text_rows - 1));
    return ResumeAt::redraw_status;
}

} // namespace selfdoc
