// The frame around the text window: the title row, the status row, and the
// one-row scrolls of the window.
#pragma once

#include "state/viewer.h"

namespace selfdoc {

// Blanks rows 1 to 23 in text_attr and draws the title row.
void clear_page_and_title(Viewer& viewer);
// Writes the line and column numbers into the template and draws row 24,
// or in its place the line of a print's trouble while there is one;
// leaves the cursor at row 24, column 79.
void draw_status_line(Viewer& viewer);
void scroll_window_up(Viewer& viewer);
void scroll_window_down(Viewer& viewer);

// Puts the Row and Col numbers into the status template's tail.
void fill_status_numbers(StatusLine& status_line, uint16_t row_number, uint16_t column_number);

} // namespace selfdoc
