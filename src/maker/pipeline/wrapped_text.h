// Running text broken into lines for the screen: at blanks, where the
// author forced a break, and a word longer than a line cut where it must.
#pragma once

#include <cstddef>
#include <vector>

#include "maker/pipeline/markup_line.h"

namespace selfdoc {

// The glyph of a cell that stands for a break the author forced.
inline constexpr const char* forced_break = "\n";

// text in lines of at most width characters, no line starting or ending
// with the blanks it was broken at. Empty text is one empty line.
std::vector<Cells> wrap_cells(const Cells& text, std::size_t width);

// The longest line text needs when nothing is broken but its forced breaks.
std::size_t longest_line(const Cells& text);

// The longest word of text, the narrowest a column can be without cutting one.
std::size_t longest_word(const Cells& text);

} // namespace selfdoc
