// The frame around the text window: the title row, the status row, and the
// one-row scrolls of the window.
#pragma once

#include "state/viewer.h"

namespace selfdoc {

// Blanks rows 1 to 23 in text_attr and draws the title row.
template <typename Words> void clear_page_and_title(BasicViewer<Words>& viewer);
// Writes the line and column numbers into the template and draws row 24,
// or in its place the line of a print's trouble while there is one;
// leaves the cursor at row 24, column 79.
template <typename Words> void draw_status_line(BasicViewer<Words>& viewer);
template <typename Words> void scroll_window_up(BasicViewer<Words>& viewer);
template <typename Words> void scroll_window_down(BasicViewer<Words>& viewer);

// Puts the Row and Col numbers into the status template's tail: 16-bit
// numbers in the classic layout, 32-bit ones in the large.
template <typename Number>
void fill_status_numbers(StatusLine& status_line, Number row_number, Number column_number);

} // namespace selfdoc
