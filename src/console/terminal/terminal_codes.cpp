#include "console/terminal/terminal_codes.h"

#include <stddef.h>
#include <stdint.h>

#include "rules/screen_geometry.h"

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

bool fits_screen(int columns, int rows)
{
    return columns >= screen_columns && rows >= screen_rows;
}

void size_notice(ByteBuffer& out, int columns, int rows)
{
    out.append("\x1b[m\x1b[H\x1b[2J");
    const auto text = [columns, rows](ByteBuffer& into) {
        into.append("selfdoc needs an ");
        into.append_number(screen_columns);
        into.append(" x ");
        into.append_number(screen_rows);
        into.append(" terminal; this one is ");
        into.append_number(static_cast<unsigned>(columns));
        into.append(" x ");
        into.append_number(static_cast<unsigned>(rows));
    };
    uint8_t line[96] = {};
    ByteBuffer kept(line, sizeof line);
    text(kept);
    const size_t length = kept.size() < sizeof line ? kept.size() : sizeof line;
    const size_t width = columns > 0 ? static_cast<size_t>(columns) : length;
    out.append(reinterpret_cast<const char*>(line), length < width ? length : width);
}

} // namespace selfdoc
