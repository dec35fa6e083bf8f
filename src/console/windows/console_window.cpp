#include "console/windows/console_window.h"

#include "console/video/size_notice.h"

namespace selfdoc {

namespace {

int16_t smaller(int16_t a, int b)
{
    return a < b ? a : static_cast<int16_t>(b);
}

} // namespace

ScreenPlacement place_screen(ConsoleRectangle window)
{
    ScreenPlacement placement;
    placement.columns = window.right - window.left + 1;
    placement.rows = window.bottom - window.top + 1;
    placement.columns = placement.columns > 0 ? placement.columns : 0;
    placement.rows = placement.rows > 0 ? placement.rows : 0;
    placement.small = !fits_screen(placement.columns, placement.rows);
    placement.left = window.left;
    placement.top = window.top;
    return placement;
}

BufferCell buffer_cell(const ScreenPlacement& placement, CursorPosition position)
{
    return BufferCell{static_cast<int16_t>(placement.left + position.column),
                      static_cast<int16_t>(placement.top + position.row)};
}

BufferCell way_out_cursor(const ScreenPlacement& placement)
{
    const uint8_t row = placement.small ? 1 : screen_rows - 2;
    return buffer_cell(placement, CursorPosition{row, 0});
}

ConsoleSizing size_console(unsigned process_count, ConsoleSize largest_window)
{
    if (process_count != 1)
        return {};
    ConsoleSizing sizing;
    sizing.resize = true;
    sizing.size = ConsoleSize{smaller(largest_window.columns, screen_columns),
                              smaller(largest_window.rows, screen_rows)};
    if (sizing.size.columns < 1 || sizing.size.rows < 1)
        return {};
    return sizing;
}

} // namespace selfdoc
