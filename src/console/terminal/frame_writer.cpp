#include "console/terminal/frame_writer.h"

#include "console/terminal/glyphs.h"
#include "rules/code_page_437.h"
#include "rules/pc_colours.h"

namespace selfdoc {
namespace {

constexpr char csi[] = "\x1b[";

// CSI n final, n left out when it is 1.
void csi_number(ByteBuffer& out, int number, char final)
{
    out.append(csi);
    if (number != 1)
        out.append_number(static_cast<unsigned>(number));
    out.append_byte(static_cast<uint8_t>(final));
}

// CUP with the parameters it can leave out left out.
void cursor_position(ByteBuffer& out, int row, int column)
{
    out.append(csi);
    if (row != 0 || column != 0)
        out.append_number(static_cast<unsigned>(row + 1));
    if (column != 0) {
        out.append_byte(';');
        out.append_number(static_cast<unsigned>(column + 1));
    }
    out.append_byte('H');
}

} // namespace

Look look_of(Cell cell)
{
    const uint8_t background = background_of(cell.attribute);
    if (glyph_is_blank(cell.character))
        return Look{' ', 0, background};
    return Look{cell.character, foreground_of(cell.attribute), background};
}

void looks_of(const CellGrid& cells, LookGrid& looks)
{
    for (int row = 0; row < screen_rows; ++row) {
        for (int column = 0; column < screen_columns; ++column)
            looks[row][column] = look_of(cells[row][column]);
    }
}

void FrameWriter::reset_colours()
{
    m_out.append("\x1b[m");
    m_state.foreground = default_colour;
    m_state.background = default_colour;
}

void FrameWriter::clear_screen()
{
    reset_colours();
    m_out.append("\x1b[H\x1b[2J");
    m_state.row = 0;
    m_state.column = 0;
}

void FrameWriter::emit_move(ByteBuffer& out, Move move, int row, int column) const
{
    switch (move) {
    case Move::absolute:
        cursor_position(out, row, column);
        return;
    case Move::forward:
        csi_number(out, column - m_state.column, 'C');
        return;
    case Move::back:
        csi_number(out, m_state.column - column, 'D');
        return;
    case Move::carriage_return:
        out.append("\r");
        return;
    case Move::next_line:
        out.append("\r\n");
        return;
    case Move::next_line_forward:
        out.append("\r\n");
        csi_number(out, column, 'C');
        return;
    }
}

void FrameWriter::move_to(int row, int column)
{
    const bool known = m_state.row >= 0 && m_state.column >= 0;
    if (known && row == m_state.row && column == m_state.column)
        return;
    Move candidates[4] = {Move::absolute, Move::absolute, Move::absolute, Move::absolute};
    int count = 1;
    if (known && row == m_state.row) {
        candidates[count++] = column > m_state.column ? Move::forward : Move::back;
        if (column == 0)
            candidates[count++] = Move::carriage_return;
    }
    // The terminal's scroll region is always the whole screen here, so a
    // line feed above the bottom row only moves down.
    if (known && row == m_state.row + 1)
        candidates[count++] = column == 0 ? Move::next_line : Move::next_line_forward;
    Move best = Move::absolute;
    size_t best_cost = 0;
    for (int index = 0; index < count; ++index) {
        ByteBuffer counter;
        emit_move(counter, candidates[index], row, column);
        if (index == 0 || counter.size() < best_cost) {
            best = candidates[index];
            best_cost = counter.size();
        }
    }
    emit_move(m_out, best, row, column);
    m_state.row = row;
    m_state.column = column;
}

void FrameWriter::set_colours(Look look)
{
    const bool blank = look.glyph == ' ';
    const bool foreground = !blank && m_state.foreground != look.foreground;
    const bool background = m_state.background != look.background;
    if (!foreground && !background)
        return;
    m_out.append(csi);
    if (foreground) {
        append_colour_parameters(m_out, look.foreground, false, m_mode);
        m_state.foreground = look.foreground;
    }
    if (background) {
        if (foreground)
            m_out.append_byte(';');
        append_colour_parameters(m_out, look.background, true, m_mode);
        m_state.background = look.background;
    }
    m_out.append_byte('m');
}

void FrameWriter::put(Look look)
{
    set_colours(look);
    append_glyph(m_out, look.glyph);
    // A glyph in the last column leaves the cursor in a state terminals
    // treat differently: count it as unknown.
    m_state.column = m_state.column + 1 < screen_columns ? m_state.column + 1 : -1;
}

void FrameWriter::erase(Look blank, int count)
{
    set_colours(Look{' ', 0, blank.background});
    csi_number(m_out, count, 'X');
}

void FrameWriter::scroll(int top, int bottom, int shift)
{
    if (m_state.background != default_colour)
        reset_colours();
    // Setting the region puts the cursor at the top left of the screen.
    m_out.append(csi);
    m_out.append_number(static_cast<unsigned>(top + 1));
    m_out.append_byte(';');
    m_out.append_number(static_cast<unsigned>(bottom + 1));
    m_out.append_byte('r');
    if (shift == 1) {
        cursor_position(m_out, bottom, 0);
        m_out.append("\n");
    } else if (shift == -1) {
        cursor_position(m_out, top, 0);
        m_out.append("\x1bM");
    } else {
        cursor_position(m_out, top, 0);
        csi_number(m_out, shift > 0 ? shift : -shift, shift > 0 ? 'M' : 'L');
    }
    m_out.append("\x1b[r");
    m_state.row = 0;
    m_state.column = 0;
}

} // namespace selfdoc
