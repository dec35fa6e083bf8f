// Document lines to coloured glyphs: the markup renderer, the column skip
// and the page.
#pragma once

#include <stdint.h>

#include "state/segment.h"
#include "state/viewer.h"

namespace selfdoc {

// Reads the two digits at position (the byte after a tilde) into text_attr
// when both are hex digits; returns the position after them, or position.
Address parse_colour_code(Viewer& viewer, Address position);
// Draws from position on row draw_row, at most 80 glyphs, reading the
// markup as it goes (the draw reading).
void render_line(Viewer& viewer, Address position);
// Skips column_offset bytes of line index, then renders it on draw_row; a
// line that ends within the skip leaves the row as it was.
void draw_document_line(Viewer& viewer, int16_t index);
// Draws the text window from top_line, never the end-of-file line.
void draw_page(Viewer& viewer);

} // namespace selfdoc
