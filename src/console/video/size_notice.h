// What a console too small for the screen shows instead of it: one line
// that names the program, the size needed and the size there is. The
// terminal and the Windows console show the same words, each with its own
// name for the window.
#pragma once

#include <stddef.h>

namespace selfdoc {

// Whether a console window of this size can show the screen.
[[nodiscard]] bool fits_screen(int columns, int rows);

// The notice names the program as it was started, by the last part of the
// path it was started by (UTF-8; "selfdoc" when there is none), and calls
// the window by window_word ("terminal" until set). For the whole run.
void name_notice(const char* started_as, const char* window_word);

// The notice for a window of columns x rows, cut to its width, into text
// (UTF-8, at most capacity bytes, no terminating NUL); its length.
size_t size_notice_text(char* text, size_t capacity, int columns, int rows);

} // namespace selfdoc
