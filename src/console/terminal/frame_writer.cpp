#include "console/terminal/frame_writer.h"

#include "console/terminal/ascii_glyphs.h"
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
    case Move::line_feed:
        out.append("\n");
        if (column > m_state.column)
            csi_number(out, column - m_state.column, 'C');
        else if (column < m_state.column)
            csi_number(out, m_state.column - column, 'D');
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
    // After a glyph in the last column the column is not known, but a
    // carriage return still goes to the start of the row.
    const bool row_known = m_state.row >= 0;
    const bool known = row_known && m_state.column >= 0;
    if (known && row == m_state.row && column == m_state.column)
        return;
    Move candidates[5] = {Move::absolute, Move::absolute, Move::absolute, Move::absolute, Move::absolute};
    int count = 1;
    if (row_known && row == m_state.row && column == 0)
        candidates[count++] = Move::carriage_return;
    if (known && row == m_state.row && column != m_state.column)
        candidates[count++] = column > m_state.column ? Move::forward : Move::back;
    // No scroll region is left set between writes, and no row below the
    // terminal's last is ever asked for: a line feed only moves down.
    if (row_known && row == m_state.row + 1) {
        if (known)
            candidates[count++] = Move::line_feed;
        candidates[count++] = column == 0 ? Move::next_line : Move::next_line_forward;
    }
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
        append_colour_parameters(m_out, look.foreground, false, m_traits.colours);
        m_state.foreground = look.foreground;
    }
    if (background) {
        if (foreground)
            m_out.append_byte(';');
        append_colour_parameters(m_out, look.background, true, m_traits.colours);
        m_state.background = look.background;
    }
    m_out.append_byte('m');
}

void FrameWriter::select(Charset charset)
{
    if (m_state.charset == charset)
        return;
    m_out.append(charset == Charset::line_drawing ? "\x1b(0" : "\x1b(B");
    m_state.charset = charset;
}

void FrameWriter::select_ascii()
{
    select(Charset::ascii);
}

void FrameWriter::put_ascii(char ascii)
{
    if (m_traits.glyphs == GlyphSet::ascii && changed_by_line_drawing(ascii))
        select(Charset::ascii);
    m_out.append_byte(static_cast<uint8_t>(ascii));
}

void FrameWriter::put(Look look)
{
    set_colours(look);
    switch (m_traits.glyphs) {
    case GlyphSet::unicode:
        append_glyph(m_out, look.glyph);
        break;
    case GlyphSet::unicode_narrow:
        if (glyph_is_ambiguous(look.glyph))
            put_ascii(ascii_glyph(look.glyph));
        else
            append_glyph(m_out, look.glyph);
        break;
    case GlyphSet::ascii:
        if (const char line = line_drawing_glyph(look.glyph)) {
            select(Charset::line_drawing);
            m_out.append_byte(static_cast<uint8_t>(line));
        } else {
            put_ascii(ascii_glyph(look.glyph));
        }
        break;
    }
    // A glyph in the last column leaves the cursor in a state terminals
    // treat differently: count it as unknown.
    m_state.column = m_state.column >= 0 && m_state.column + 1 < screen_columns ? m_state.column + 1 : -1;
}

void FrameWriter::erase(Look blank, int count)
{
    const Look space{' ', 0, blank.background};
    if (!m_traits.erases_in_colour && blank.background != default_colour) {
        for (int index = 0; index < count; ++index)
            put(space);
        return;
    }
    set_colours(space);
    // The rest of the line is the rest of the screen's row only where the
    // terminal is no wider.
    const bool to_row_end = m_state.column >= 0 && m_state.column + count == screen_columns;
    if (to_row_end && m_view.columns == screen_columns && count > 1)
        m_out.append("\x1b[K");
    else
        csi_number(m_out, count, 'X');
}

void FrameWriter::new_line()
{
    m_out.append("\r\n");
    m_state.row = m_state.row >= 0 ? m_state.row + 1 : -1;
    m_state.column = 0;
}

void FrameWriter::scroll_by_region(ByteBuffer& out, int top, int bottom, int shift) const
{
    // Setting the region puts the cursor at the top left of the screen.
    out.append(csi);
    out.append_number(static_cast<unsigned>(top + 1));
    out.append_byte(';');
    out.append_number(static_cast<unsigned>(bottom + 1));
    out.append_byte('r');
    if (shift == 1) {
        cursor_position(out, bottom, 0);
        out.append("\n");
    } else if (shift == -1) {
        cursor_position(out, top, 0);
        out.append("\x1bM");
    } else {
        cursor_position(out, top, 0);
        csi_number(out, shift > 0 ? shift : -shift, shift > 0 ? 'M' : 'L');
    }
    out.append("\x1b[r");
}

int FrameWriter::scroll_by_lines(ByteBuffer& out, int top, int bottom, int shift) const
{
    // Lines deleted above the rows' new place and inserted below it; where
    // the rows reach the terminal's last row, the deletion alone. The rows
    // below come back to where they were.
    // The second row is reached from the first, which the deletion or
    // insertion leaves the cursor on, at the start of the row.
    const int count = shift > 0 ? shift : -shift;
    const bool to_last_row = bottom >= m_view.rows - 1;
    const int lower = bottom - count + 1;
    if (shift > 0) {
        cursor_position(out, top, 0);
        csi_number(out, count, 'M');
        if (to_last_row)
            return top;
        if (lower == top + 1)
            out.append("\n");
        else
            csi_number(out, lower - top, 'B');
        csi_number(out, count, 'L');
        return lower;
    }
    if (to_last_row) {
        cursor_position(out, top, 0);
    } else {
        cursor_position(out, lower, 0);
        csi_number(out, count, 'M');
        csi_number(out, lower - top, 'A');
    }
    csi_number(out, count, 'L');
    return top;
}

bool FrameWriter::scroll(int top, int bottom, int shift)
{
    if (m_view.columns > screen_columns && m_state.background != default_colour)
        reset_colours();
    const bool freed_known = m_state.background == default_colour;
    ByteBuffer by_region;
    scroll_by_region(by_region, top, bottom, shift);
    ByteBuffer by_lines;
    const int row = scroll_by_lines(by_lines, top, bottom, shift);
    if (by_lines.size() <= by_region.size()) {
        scroll_by_lines(m_out, top, bottom, shift);
        m_state.row = row;
    } else {
        scroll_by_region(m_out, top, bottom, shift);
        m_state.row = 0;
    }
    m_state.column = 0;
    return freed_known;
}

} // namespace selfdoc
