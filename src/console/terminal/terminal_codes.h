// The fixed control sequences the backend sends besides the frames: the
// screen it runs on, the startup queries, the keyboard mode, the window's
// title, the ways out and the last view they leave, the size notice.
// Sequences every VT-style terminal understands or ignores; no terminfo.
#pragma once

#include "console/terminal/byte_buffer.h"
#include "console/terminal/frame_writer.h"
#include "console/terminal/terminal_traits.h"

namespace selfdoc {

// The alternate screen, so that the shell's screen and history stay as
// they were, with the wheel sending Up and Down there (alternate scroll).
// Mouse reporting stays off, so the mouse still selects and copies.
inline constexpr char enter_screen[] = "\x1b[?1049h\x1b[?1007h";
inline constexpr char leave_screen[] = "\x1b[?1007l\x1b[?1049l";
// The window's title saved on the terminal's title stack, and given back.
inline constexpr char title_push[] = "\x1b[22;2t";
inline constexpr char title_pop[] = "\x1b[23;2t";
// One glyph of ambiguous width (the double line, U+2550) at the top left,
// then a cursor position report: column 3 means the terminal draws such
// glyphs two cells wide. Sent before the startup queries.
inline constexpr char width_probe[] = "\x1b[H\xe2\x95\x90\x1b[6n";
// The column the report names after a wide glyph.
inline constexpr int wide_probe_column = 3;
// The kitty keyboard protocol's flags query, then the primary device
// attributes, which every terminal answers: an answer to the second without
// one to the first means no kitty protocol.
inline constexpr char startup_queries[] = "\x1b[?u\x1b[c";
// Kitty protocol: push "disambiguate" (Esc, Ctrl/Alt keys and the keypad
// as CSI u), and pop it again.
inline constexpr char kitty_push[] = "\x1b[>1u";
inline constexpr char kitty_pop[] = "\x1b[<u";

// What the terminal was given that a way out gives back.
struct TakenModes {
    bool kitty = false;        // the kitty flags were pushed
    bool title = false;        // the window's title was pushed
    bool line_drawing = false; // the DEC line-drawing set may be selected
};

// The first half of every way out, a stop's too: the keyboard mode back,
// default colours, a visible cursor, no scroll region, the shell's screen
// and its title back.
void restore_modes(ByteBuffer& out, TakenModes modes);

// The last view written onto the shell's screen from where its cursor
// stands: the screen rows the terminal showed, but the last (the status
// row, blank once quitting has run), in their colours, each ended by a line
// end, so that the cursor ends below them at the start of a row blank in
// the terminal's default colours. The shell's history stays above them.
void append_last_view(ByteBuffer& out, const LookGrid& shown, TerminalTraits traits, TerminalView view);

// The screen cleared to the one-line notice that the terminal is too small
// (console/video/size_notice.h) for the program as it was started, cut to
// its width.
void size_notice(ByteBuffer& out, const char* program, int columns, int rows);

} // namespace selfdoc
