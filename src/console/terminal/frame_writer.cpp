#include "console/terminal/frame_writer.h"

#include "console/terminal/glyphs.h"
#include "rules/code_page_437.h"

namespace selfdoc {
namespace {

constexpr std::string_view csi = "\x1b[";

std::string csi_number(int number, char final)
{
    std::string out(csi);
    if (number != 1)
        out += std::to_string(number);
    out += final;
    return out;
}

std::string cursor_position(int row, int column)
{
    std::string out(csi);
    if (row != 0 || column != 0)
        out += std::to_string(row + 1);
    if (column != 0)
        out += ';' + std::to_string(column + 1);
    out += 'H';
    return out;
}

} // namespace

Look look_of(Cell cell)
{
    const auto background = static_cast<std::uint8_t>(cell.attribute >> 4U);
    if (glyph_is_blank(cell.character))
        return Look{' ', 0, background};
    return Look{cell.character, static_cast<std::uint8_t>(cell.attribute & 0x0FU), background};
}

LookGrid looks_of(const CellGrid& cells)
{
    LookGrid looks{};
    for (std::size_t row = 0; row < cells.size(); ++row) {
        for (std::size_t column = 0; column < cells[row].size(); ++column)
            looks.at(row).at(column) = look_of(cells.at(row).at(column));
    }
    return looks;
}

void FrameWriter::absorb(const FrameWriter& fork)
{
    m_bytes += fork.m_bytes;
    m_state = fork.m_state;
}

void FrameWriter::reset_colours()
{
    m_bytes += "\x1b[m";
    m_state.foreground = default_colour;
    m_state.background = default_colour;
}

void FrameWriter::clear_screen()
{
    reset_colours();
    m_bytes += "\x1b[H\x1b[2J";
    m_state.row = 0;
    m_state.column = 0;
}

std::string FrameWriter::move_bytes(int row, int column) const
{
    std::string best = cursor_position(row, column);
    if (m_state.row < 0 || m_state.column < 0)
        return best;
    auto consider = [&best](std::string candidate) {
        if (candidate.size() < best.size())
            best = std::move(candidate);
    };
    if (row == m_state.row) {
        if (column == m_state.column)
            return {};
        if (column > m_state.column)
            consider(csi_number(column - m_state.column, 'C'));
        else
            consider(csi_number(m_state.column - column, 'D'));
        if (column == 0)
            consider("\r");
    }
    // The terminal's scroll region is always the whole screen here, so a
    // line feed above the bottom row only moves down.
    if (row == m_state.row + 1)
        consider(column == 0 ? std::string("\r\n") : "\r\n" + csi_number(column, 'C'));
    return best;
}

void FrameWriter::move_to(int row, int column)
{
    m_bytes += move_bytes(row, column);
    m_state.row = row;
    m_state.column = column;
}

void FrameWriter::place_cursor(int row, int column)
{
    move_to(row, column);
}

void FrameWriter::set_colours(Look look)
{
    const bool blank = look.glyph == ' ';
    const bool foreground = !blank && m_state.foreground != look.foreground;
    const bool background = m_state.background != look.background;
    if (!foreground && !background)
        return;
    m_bytes += csi;
    if (foreground) {
        append_colour_parameters(m_bytes, look.foreground, false, m_mode);
        m_state.foreground = look.foreground;
    }
    if (background) {
        if (foreground)
            m_bytes += ';';
        append_colour_parameters(m_bytes, look.background, true, m_mode);
        m_state.background = look.background;
    }
    m_bytes += 'm';
}

void FrameWriter::put(Look look)
{
    set_colours(look);
    m_bytes += glyph_utf8(look.glyph);
    // A glyph in the last column leaves the cursor in a state terminals
    // treat differently: count it as unknown.
    m_state.column = m_state.column + 1 < screen_columns ? m_state.column + 1 : -1;
}

void FrameWriter::erase(Look blank, int count)
{
    set_colours(Look{' ', 0, blank.background});
    m_bytes += csi_number(count, 'X');
}

void FrameWriter::scroll(int top, int bottom, int shift, std::uint8_t fill)
{
    // The freed rows take the background in force.
    if (fill == default_colour) {
        if (m_state.background != default_colour)
            reset_colours();
    } else if (m_state.background != fill) {
        set_colours(Look{' ', 0, fill});
    }
    // Setting the region puts the cursor at the top left of the screen.
    m_bytes += std::string(csi) + std::to_string(top + 1) + ';' + std::to_string(bottom + 1) + 'r';
    if (shift == 1) {
        m_bytes += cursor_position(bottom, 0) + "\n";
    } else if (shift == -1) {
        m_bytes += cursor_position(top, 0) + "\x1bM";
    } else {
        m_bytes += cursor_position(top, 0);
        m_bytes += csi_number(shift > 0 ? shift : -shift, shift > 0 ? 'M' : 'L');
    }
    m_bytes += "\x1b[r";
    m_state.row = 0;
    m_state.column = 0;
}

} // namespace selfdoc
