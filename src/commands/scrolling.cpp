#include "commands/scrolling.h"

#include "screen/frame_rows.h"
#include "screen/renderer.h"

namespace selfdoc {

namespace {

// The largest top_line that still shows a full page: the last line that can
// appear is line_count - 2, and 23 rows end there.
constexpr int16_t last_page_gap = 24;

template <typename Line> Line add(Line value, int delta)
{
    return static_cast<Line>(value + delta);
}

} // namespace

template <typename Words> void clamp_top(BasicViewer<Words>& viewer)
{
    using Line = typename Words::Line;
    BasicDocumentBlock<Words>& block = viewer.block;
    if (block.top_line() < 0) {
        block.set_top_line(0);
        return;
    }
    if (block.line_count() <= text_rows) {
        block.set_top_line(0);
        return;
    }
    const Line last_top = add(block.line_count(), -last_page_gap);
    if (block.top_line() > last_top)
        block.set_top_line(last_top);
}

template <typename Words> ResumeAt scroll_left(BasicViewer<Words>& viewer)
{
    typename Words::Line offset = add(viewer.block.column_offset(), -column_step);
    if (offset < 0)
        offset = 0;
    viewer.block.set_column_offset(offset);
    return ResumeAt::redraw_all;
}

template <typename Words> ResumeAt scroll_right(BasicViewer<Words>& viewer)
{
    typename Words::Line offset = add(viewer.block.column_offset(), column_step);
    // A mark far along a long line may have set an offset so large that
    // the addition wraps; it then goes back to the limit as well.
    if (offset >= column_limit || offset < 0)
        offset = column_limit;
    viewer.block.set_column_offset(offset);
    return ResumeAt::redraw_all;
}

template <typename Words> ResumeAt go_home(BasicViewer<Words>& viewer)
{
    viewer.block.set_column_offset(0);
    viewer.block.set_top_line(0);
    return ResumeAt::restart_view;
}

template <typename Words> ResumeAt go_end(BasicViewer<Words>& viewer)
{
    viewer.block.set_column_offset(0);
    viewer.block.set_top_line(add(viewer.block.line_count(), -last_page_gap));
    clamp_top(viewer);
    return ResumeAt::redraw_all;
}

template <typename Words> ResumeAt page_up(BasicViewer<Words>& viewer)
{
    if (viewer.block.top_line() == 0)
        return ResumeAt::await_command;
    viewer.block.set_top_line(add(viewer.block.top_line(), -page_step));
    clamp_top(viewer);
    return ResumeAt::redraw_all;
}

template <typename Words> ResumeAt page_down(BasicViewer<Words>& viewer)
{
    viewer.block.set_top_line(add(viewer.block.top_line(), page_step));
    clamp_top(viewer);
    return ResumeAt::redraw_all;
}

template <typename Words> ResumeAt line_up(BasicViewer<Words>& viewer)
{
    if (viewer.block.top_line() == 0)
        return ResumeAt::await_command;
    viewer.block.set_top_line(add(viewer.block.top_line(), -1));
    scroll_window_down(viewer);
    viewer.block.set_draw_row(first_text_row);
    draw_document_line(viewer, viewer.block.top_line());
    return ResumeAt::redraw_status;
}

template <typename Words> ResumeAt line_down(BasicViewer<Words>& viewer)
{
    const typename Words::Line line_count = viewer.block.line_count();
    if (line_count <= text_rows || viewer.block.top_line() >= add(line_count, -last_page_gap))
        return ResumeAt::redraw_status;
    viewer.block.set_top_line(add(viewer.block.top_line(), 1));
    scroll_window_up(viewer);
    viewer.block.set_draw_row(last_text_row);
    draw_document_line(viewer, add(viewer.block.top_line(), text_rows - 1));
    return ResumeAt::redraw_status;
}

#if SELFDOC_CLASSIC_LAYOUT
template void clamp_top(Viewer&);
template ResumeAt scroll_left(Viewer&);
template ResumeAt scroll_right(Viewer&);
template ResumeAt go_home(Viewer&);
template ResumeAt go_end(Viewer&);
template ResumeAt page_up(Viewer&);
template ResumeAt page_down(Viewer&);
template ResumeAt line_up(Viewer&);
template ResumeAt line_down(Viewer&);
#endif
#if SELFDOC_LARGE_LAYOUT
template void clamp_top(LargeViewer&);
template ResumeAt scroll_left(LargeViewer&);
template ResumeAt scroll_right(LargeViewer&);
template ResumeAt go_home(LargeViewer&);
template ResumeAt go_end(LargeViewer&);
template ResumeAt page_up(LargeViewer&);
template ResumeAt page_down(LargeViewer&);
template ResumeAt line_up(LargeViewer&);
template ResumeAt line_down(LargeViewer&);
#endif

} // namespace selfdoc
