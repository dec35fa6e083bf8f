#include "console/memory/pc_screen.h"

#include <algorithm>

namespace selfdoc {

PcScreen::PcScreen() = default;

void PcScreen::set_cursor(std::uint8_t row, std::uint8_t column)
{
    // The BIOS keeps any position; clamp so that the grid stays addressable.
    m_cursor.row = std::min<std::uint8_t>(row, screen_rows - 1);
    m_cursor.column = std::min<std::uint8_t>(column, screen_columns - 1);
}

void PcScreen::blank_row(int row, Window window, std::uint8_t fill)
{
    for (int column = window.left; column <= window.right; ++column)
        m_cells.at(row).at(column) = Cell{' ', fill};
}

void PcScreen::scroll_up(std::uint8_t count, Window window, std::uint8_t fill)
{
    const int height = window.bottom - window.top + 1;
    const int shift = (count == 0 || count >= height) ? height : count;
    for (int row = window.top; row <= window.bottom; ++row) {
        const int source = row + shift;
        if (source > window.bottom) {
            blank_row(row, window, fill);
            continue;
        }
        for (int column = window.left; column <= window.right; ++column)
            m_cells.at(row).at(column) = m_cells.at(source).at(column);
    }
}

void PcScreen::scroll_down(std::uint8_t count, Window window, std::uint8_t fill)
{
    const int height = window.bottom - window.top + 1;
    const int shift = (count == 0 || count >= height) ? height : count;
    for (int row = window.bottom; row >= window.top; --row) {
        const int source = row - shift;
        if (source < window.top) {
            blank_row(row, window, fill);
            continue;
        }
        for (int column = window.left; column <= window.right; ++column)
            m_cells.at(row).at(column) = m_cells.at(source).at(column);
    }
}

void PcScreen::write_char_attr(std::uint8_t character, std::uint8_t attribute, std::uint16_t count)
{
    // Copies run on from the cursor in reading order and stop at the end of
    // the screen.
    int index = m_cursor.row * screen_columns + m_cursor.column;
    for (std::uint16_t n = 0; n < count && index < screen_rows * screen_columns; ++n, ++index)
        m_cells.at(index / screen_columns).at(index % screen_columns) = Cell{character, attribute};
}

void PcScreen::teletype(std::uint8_t character)
{
    constexpr Window whole_screen{};
    auto line_feed = [this, whole_screen] {
        if (m_cursor.row + 1 < screen_rows) {
            ++m_cursor.row;
            return;
        }
        // The freed bottom row takes the attribute of the cell under the cursor.
        const std::uint8_t fill = m_cells.at(m_cursor.row).at(m_cursor.column).attribute;
        scroll_up(1, whole_screen, fill);
    };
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
    m_cells.at(m_cursor.row).at(m_cursor.column).character = character;
    if (m_cursor.column + 1 < screen_columns) {
        ++m_cursor.column;
        return;
    }
    m_cursor.column = 0;
    line_feed();
}

} // namespace selfdoc
