// The 80 x 25 text screen of a PC: a grid of cells and the cursor, with the
// BIOS video operations on them. Pure data and arithmetic, no I/O: every
// console but the DOS one keeps its screen in one of these.
#pragma once

#include <stdint.h>

#include "rules/fixed_array.h"
#include "rules/screen_geometry.h"

namespace selfdoc {

struct Cell {
    uint8_t character = ' ';
    uint8_t attribute = 0x07;

    friend constexpr bool operator==(Cell, Cell) = default;
};

using CellRow = FixedArray<Cell, screen_columns>;
using CellGrid = FixedArray<CellRow, screen_rows>;

class PcScreen {
public:
    constexpr PcScreen() = default;

    [[nodiscard]] const CellGrid& cells() const { return m_cells; }
    [[nodiscard]] Cell cell(int row, int column) const { return m_cells[row][column]; }
    void set_cell(int row, int column, Cell value) { m_cells[row][column] = value; }
    [[nodiscard]] CursorPosition cursor() const { return m_cursor; }

    // The BIOS keeps any position; the grid keeps the cursor on the screen.
    void set_cursor(uint8_t row, uint8_t column);
    void scroll_up(uint8_t count, Window window, uint8_t fill);
    void scroll_down(uint8_t count, Window window, uint8_t fill);
    // count copies from the cursor on, in reading order, up to the end of
    // the screen; the cursor stays.
    void write_char_attr(uint8_t character, uint8_t attribute, uint16_t count);
    // The character at the cursor in the cell's attribute, the cursor one
    // column on; CR, LF, backspace and the bell act as on the PC, and a line
    // feed from the bottom row scrolls the screen.
    void teletype(uint8_t character);

private:
    void blank_row(int row, Window window, uint8_t fill);
    void line_feed();

    CellGrid m_cells{};
    CursorPosition m_cursor{};
};

} // namespace selfdoc
