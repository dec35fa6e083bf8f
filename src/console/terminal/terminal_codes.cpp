#include "console/terminal/terminal_codes.h"

namespace selfdoc {

void restore_modes(ByteBuffer& out, bool kitty)
{
    if (kitty)
        out.append(kitty_pop);
    out.append("\x1b[m\x1b[?25h");
}

void cursor_to_foot(ByteBuffer& out)
{
    out.append("\x1b[25H");
}

void abandon_screen(ByteBuffer& out, bool small)
{
    // Resetting the scroll region homes the cursor, so it comes first.
    if (small) {
        out.append("\x1b[r\x1b[2H");
        return;
    }
    out.append("\x1b[r\x1b[25H\x1b[2K");
}

void size_notice(ByteBuffer& out, int columns, int rows)
{
    out.append("\x1b[m\x1b[H\x1b[2J");
    char line[96] = {};
    out.append(line, size_notice_text(line, sizeof line, columns, rows));
}

} // namespace selfdoc
