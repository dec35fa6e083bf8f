// What a console too small for the screen shows instead of it: one line
// that names the size needed and the size there is. The terminal and the
// Windows console show the same words.
#pragma once

#include <stddef.h>

namespace selfdoc {

// Whether a console window of this size can show the screen.
[[nodiscard]] bool fits_screen(int columns, int rows);

// The notice for a window of columns x rows, cut to its width, into text
// (at most capacity bytes, no terminating NUL); its length.
size_t size_notice_text(char* text, size_t capacity, int columns, int rows);

// A terminal of 24 rows shows the screen without its title row.
inline constexpr int least_terminal_rows = 24;
[[nodiscard]] bool fits_terminal(int columns, int rows);
// The terminal's notice, naming the program as it was started (the last
// part of its path; a byte that is not printable ASCII as '?'; "selfdoc"
// without one): "notes needs a terminal of at least 80 x 24; this one is
// 60 x 20", cut to the width.
size_t terminal_notice_text(char* text, size_t capacity, const char* program, int columns, int rows);

} // namespace selfdoc
