// The 80 x 25 text screen of a PC: a grid of cells and the cursor, with the
// BIOS video operations on them. Pure data and arithmetic, no I/O.
#pragma once

#include <array>
#include <cstdint>

#include "state/console.h"

namespace selfdoc {

struct Cell {
    std::uint8_t character = ' ';
    std::uint8_t attribute = 0x07;

    friend constexpr bool operator==(Cell, Cell) = default;
};

using CellRow = std::array<Cell, screen_columns>;
using CellGrid = std::array<CellRow, screen_rows>;

class PcScreen {
public:
    PcScreen();

    [[nodiscard]] const CellGrid& cells() const { return m_cells; }
    [[nodiscard]] Cell cell(int row, int column) const { return m_cells.at(row).at(column); }
    void set_cell(int row, int column, Cell value) { m_cells.at(row).at(column) = value; }
    [[nodiscard]] CursorPosition cursor() const { return m_cursor; }

    void set_cursor(std::uint8_t row, std::uint8_t column);
    void scroll_up(std::uint8_t count, Window window, std::uint8_t fill);
    void scroll_down(std::uint8_t count, Window window, std::uint8_t fill);
    void write_char_attr(std::uint8_t character, std::uint8_t attribute, std::uint16_t count);
    void teletype(std::uint8_t character);

private:
    void blank_row(int row, Window window, std::uint8_t fill);

    CellGrid m_cells{};
    CursorPosition m_cursor{};
};

} // namespace selfdoc
