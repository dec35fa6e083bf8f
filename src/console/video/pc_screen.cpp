#include "console/video/pc_screen.h"

namespace selfdoc {

namespace {

uint8_t at_most(uint8_t value, int limit)
{
    return value > limit ? static_cast<uint8_t>(limit) : value;
}

// How far the rows move: a count of 0, or one as large as the window,
// blanks it all.
int shift_of(uint8_t count, Window window)
{
    const int height = window.bottom - window.top + 1;
    return (count == 0 || count >= height) ? height : count;
}

} // namespace

void PcScreen::set_cursor(uint8_t row, uint8_t column)
{
    m_cursor.row = at_most(row, screen_rows - 1);
    m_cursor.column = at_most(column, screen_columns - 1);
}

void PcScreen::blank_row(int row, Window window, uint8_t fill)
{
    for (int column = window.left; column <= window.right; ++column)
        m_cells[row][column] = Cell{' ', fill};
}

void PcScreen::scroll_up(uint8_t count, Window window, uint8_t fill)
{
    const int shift = shift_of(count, window);
    for (int row = window.top; row <= window.bottom; ++row) {
        const int source = row + shift;
        if (source > window.bottom) {
            blank_row(row, window, fill);
            continue;
        }
        for (int column = window.left; column <= window.right; ++column)
            m_cells[row][column] = m_cells[source][column];
    }
}

void PcScreen::scroll_down(uint8_t count, Window window, uint8_t fill)
{
    const int shift = shift_of(count, window);
    for (int row = window.bottom; row >= window.top; --row) {
        const int source = row - shift;
        if (source < window.top) {
            blank_row(row, window, fill);
            continue;
        }
        for (int column = window.left; column <= window.right; ++column)
            m_cells[row][column] = m_cells[source][column];
    }
}

void PcScreen::write_char_attr(uint8_t character, uint8_t attribute, uint16_t count)
{
    int index = m_cursor.row * screen_columns + m_cursor.column;
    for (uint16_t n = 0; n < count && index < screen_cells; ++n, ++index)
        m_cells[index / screen_columns][index % screen_columns] = Cell{character, attribute};
}

void PcScreen::line_feed()
{
    if (m_cursor.row + 1 < screen_rows) {
        ++m_cursor.row;
        return;
    }
    // The freed bottom row takes the attribute of the cell under the cursor.
    const uint8_t fill = m_cells[m_cursor.row][m_cursor.column].attribute;
    scroll_up(1, Window{}, fill);
}

void PcScreen::teletype(uint8_t character)
{
    switch (character) {
    case 0x07: // the bell sounds; nothing is written
        return;
    case 0x08:
        if (m_cursor.column > 0)
            --m_cursor.column;
        return;
    case 0x0D:
        m_cursor.column = 0;
        return;
    case 0x0A:
        line_feed();
        return;
    default:
        break;
    }
    m_cells[m_cursor.row][m_cursor.column].character = character;
    if (m_cursor.column + 1 < screen_columns) {
        ++m_cursor.column;
        return;
    }
    m_cursor.column = 0;
    line_feed();
}

} // namespace selfdoc
