// The fixed control sequences the backend sends besides the frames: the
// startup queries, the keyboard mode, the ways out, the size notice.
// Sequences every VT-style terminal understands; no terminfo.
#pragma once

#include "console/terminal/byte_buffer.h"
#include "console/video/size_notice.h"

namespace selfdoc {

// The kitty keyboard protocol's flags query, then the primary device
// attributes, which every terminal answers: an answer to the second without
// one to the first means no kitty protocol.
inline constexpr char startup_queries[] = "\x1b[?u\x1b[c";
// Kitty protocol: push "disambiguate" (Esc, Ctrl/Alt keys and the keypad
// as CSI u), and pop it again.
inline constexpr char kitty_push[] = "\x1b[>1u";
inline constexpr char kitty_pop[] = "\x1b[<u";

// What every way out sends: the keyboard mode back, default colours, a
// visible cursor. kitty: the kitty flags were pushed.
void restore_modes(ByteBuffer& out, bool kitty);

// Where every way out leaves the cursor: row 24, column 0, the blank status
// row, so that the shell's prompt comes at the foot of the screen and rows
// 0 to 23 stay as they were.
void cursor_to_foot(ByteBuffer& out);

// What a way out other than quitting (a signal, a hang-up) sends after
// restore_modes: no scroll region, and the screen left as quitting leaves
// it: row 24 blank, the cursor at its start. small: the size notice stands
// there instead of the screen, and the cursor goes below it.
void abandon_screen(ByteBuffer& out, bool small);

// The screen cleared to the one-line notice that the terminal is too small
// (console/video/size_notice.h), cut to its width.
void size_notice(ByteBuffer& out, int columns, int rows);

} // namespace selfdoc
