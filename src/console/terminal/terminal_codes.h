// The fixed control sequences the backend sends besides the frames: the
// startup queries, the keyboard mode, the ways out, the size notice.
// Sequences every VT-style terminal understands; no terminfo.
#pragma once

#include <string>
#include <string_view>

namespace selfdoc {

inline constexpr int needed_columns = 80;
inline constexpr int needed_rows = 25;

// The kitty keyboard protocol's flags query, then the primary device
// attributes, which every terminal answers: an answer to the second without
// one to the first means no kitty protocol.
inline constexpr std::string_view startup_queries = "\x1b[?u\x1b[c";
// Kitty protocol: push "disambiguate" (Esc, Ctrl/Alt keys and the keypad
// as CSI u), and pop it again.
inline constexpr std::string_view kitty_push = "\x1b[>1u";
inline constexpr std::string_view kitty_pop = "\x1b[<u";

// What every way out sends: the keyboard mode back, default colours, a
// visible cursor; the cursor stays. kitty: the kitty flags were pushed.
[[nodiscard]] std::string restore_modes(bool kitty);

// What a way out other than quitting (a signal) sends on top: no scroll
// region, and the screen left as quitting leaves it: row 24 blank, the
// cursor on row 23, column 0.
// small: the size notice stands there instead of the screen.
[[nodiscard]] std::string abandon_screen(bool small);

// Whether a terminal of this size can show the screen.
[[nodiscard]] bool fits_screen(int columns, int rows);

// The screen cleared to the one-line notice that the terminal is too small,
// cut to its width.
[[nodiscard]] std::string size_notice(int columns, int rows);

} // namespace selfdoc
