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

} // namespace selfdoc
