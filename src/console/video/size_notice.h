// What a console too small for the screen shows instead of it: one line
// that names the program as it was started, the size needed and the size
// there is. The Windows console needs the whole screen; a terminal of 24
// rows shows it without its title row.
#pragma once

#include <stddef.h>

namespace selfdoc {

// Whether a console window of this size can show the screen.
[[nodiscard]] bool fits_screen(int columns, int rows);

// The notice names the program by the last part of the path it was
// started by (UTF-8; a character that would not show as itself as '?';
// "selfdoc" when there is none), and calls the window by window_word
// ("terminal" until set). For the whole run.
void name_notice(const char* started_as, const char* window_word);

// The notice for a window of columns x rows, cut to its width, into text
// (UTF-8, at most capacity bytes, no terminating NUL); its length:
// "NOTES.EXE needs an 80 x 25 console window; this one is 60 x 20".
size_t size_notice_text(char* text, size_t capacity, int columns, int rows);

// A terminal of 24 rows shows the screen without its title row.
inline constexpr int least_terminal_rows = 24;
[[nodiscard]] bool fits_terminal(int columns, int rows);
// The terminal's notice, naming program as name_notice does but in ASCII
// alone: "notes needs a terminal of at least 80 x 24; this one is 60 x 20",
// cut to the width.
size_t terminal_notice_text(char* text, size_t capacity, const char* program, int columns, int rows);

} // namespace selfdoc
