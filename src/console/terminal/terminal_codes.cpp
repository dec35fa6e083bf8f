#include "console/terminal/terminal_codes.h"

namespace selfdoc {

std::string restore_modes(bool kitty)
{
    std::string out;
    if (kitty)
        out += kitty_pop;
    out += "\x1b[m\x1b[?25h";
    return out;
}

std::string abandon_screen(bool small)
{
    // Resetting the scroll region homes the cursor, so it comes first.
    if (small)
        return "\x1b[r\x1b[2H";
    return "\x1b[r\x1b[25H\x1b[2K\x1b[24H";
}

bool fits_screen(int columns, int rows)
{
    return columns >= needed_columns && rows >= needed_rows;
}

std::string size_notice(int columns, int rows)
{
    std::string text = "selfdoc needs an " + std::to_string(needed_columns) + " x " +
                       std::to_string(needed_rows) + " terminal; this one is " + std::to_string(columns) +
                       " x " + std::to_string(rows);
    if (columns > 0 && text.size() > static_cast<std::size_t>(columns))
        text.resize(static_cast<std::size_t>(columns));
    return "\x1b[m\x1b[H\x1b[2J" + text;
}

} // namespace selfdoc
