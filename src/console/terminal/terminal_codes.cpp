#include "console/terminal/terminal_codes.h"

#include "console/video/size_notice.h"

namespace selfdoc {

namespace {

// Where the blank run that ends the row starts, all in one background.
int blank_tail(const LookRow& row)
{
    int start = screen_columns;
    while (start > 0 && row[start - 1].glyph == ' ' && row[start - 1].background == row.back().background)
        --start;
    return start;
}

} // namespace

void restore_modes(ByteBuffer& out, TakenModes modes)
{
    if (modes.kitty)
        out.append(kitty_pop);
    out.append("\x1b[m\x1b[?25h\x1b[r");
    if (modes.line_drawing)
        out.append("\x1b(B");
    out.append(leave_screen);
    if (modes.title)
        out.append(title_pop);
}

void append_last_view(ByteBuffer& out, const LookGrid& shown, TerminalTraits traits, TerminalView view)
{
    FrameWriter writer(traits, view, TerminalState{0, 0, -1, -1, Charset::unknown}, out);
    out.append("\r");
    for (int row = view.first_row; row < screen_rows - 1; ++row) {
        LookRow cells = shown[row];
        // A row a scroll had just freed when a signal came shows blank.
        for (Look& look : cells) {
            if (look == unknown_look)
                look = default_blank;
        }
        const int tail = blank_tail(cells);
        for (int column = 0; column < tail; ++column)
            writer.put(cells[column]);
        if (tail < screen_columns)
            writer.erase(cells[tail], screen_columns - tail);
        writer.reset_colours();
        // Whatever the row held right of the screen goes.
        if (view.columns > screen_columns)
            out.append("\x1b[81G\x1b[K");
        writer.new_line();
    }
    out.append("\x1b[K");
    if (traits.glyphs == GlyphSet::ascii)
        writer.select_ascii();
}

void size_notice(ByteBuffer& out, const char* program, int columns, int rows)
{
    out.append("\x1b[m\x1b[H\x1b[2J");
    char line[160] = {};
    out.append(line, terminal_notice_text(line, sizeof line, program, columns, rows));
}

} // namespace selfdoc
