// Document lines to coloured glyphs: the markup renderer, the column skip
// and the page.
#pragma once

#include <stdint.h>

#include "state/segment.h"
#include "state/viewer.h"

namespace selfdoc {

// Reads the two digits at position (the byte after a tilde) into text_attr
// when both are hex digits; returns the position after them, or position.
template <typename Words>
typename Words::Address parse_colour_code(BasicViewer<Words>& viewer, typename Words::Address position);
// Draws from position on row draw_row, at most 80 glyphs, reading the
// markup as it goes (the draw reading).
template <typename Words> void render_line(BasicViewer<Words>& viewer, typename Words::Address position);
// Skips column_offset bytes of line index, then renders it on draw_row; a
// line that ends within the skip leaves the row as it was.
template <typename Words> void draw_document_line(BasicViewer<Words>& viewer, typename Words::Line index);
// Draws the text window from top_line, never the end-of-file line.
template <typename Words> void draw_page(BasicViewer<Words>& viewer);

} // namespace selfdoc
