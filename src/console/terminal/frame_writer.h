// The bytes that change what a terminal shows, with the terminal's state
// (cursor, colours, character set) followed as they are appended: the
// presenter's pen. Only ever emits CUP, CUU/CUD, CUF/CUB, CR LF, ECH, EL,
// ED, SGR, DECSTBM, DL/IL, the DEC line-drawing set and back, and the
// glyphs as the terminal's traits say. Rows and columns are the terminal's.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "console/terminal/byte_buffer.h"
#include "console/terminal/colour_codes.h"
#include "console/terminal/terminal_traits.h"
#include "console/video/pc_screen.h"
#include "rules/fixed_array.h"
#include "rules/screen_geometry.h"

namespace selfdoc {

// What a cell looks like on the terminal: a blank glyph shows only its
// background, so its foreground is left out.
struct Look {
    uint8_t glyph = ' ';
    uint8_t foreground = 0;
    uint8_t background = 0;

    friend constexpr bool operator==(Look, Look) = default;
};

// The colour number for the terminal's own default colours, which no PC
// colour equals.
inline constexpr uint8_t default_colour = 16;
inline constexpr Look default_blank{' ', 0, default_colour};
// A cell whose look is not known (a row a scroll freed, which terminals
// fill in different colours): it equals no cell's look, so it is written.
inline constexpr Look unknown_look{0, 0, 0xFF};

using LookRow = FixedArray<Look, screen_columns>;
using LookGrid = FixedArray<LookRow, screen_rows>;

[[nodiscard]] Look look_of(Cell cell);
void looks_of(const CellGrid& cells, LookGrid& looks);

// Where the screen stands on the terminal: the terminal's size, and the
// screen row shown on its top row (1 where it has only 24 rows, which
// leave out the title row).
struct TerminalView {
    int columns = screen_columns;
    int rows = screen_rows;
    int first_row = 0;

    friend constexpr bool operator==(TerminalView, TerminalView) = default;
};

enum class Charset : uint8_t { unknown, ascii, line_drawing };

// What the writer knows of the terminal; -1 for unknown.
struct TerminalState {
    int row = -1;
    int column = -1;
    int foreground = -1;
    int background = -1;
    Charset charset = Charset::unknown;
};

class FrameWriter {
public:
    FrameWriter(TerminalTraits traits, TerminalView view, TerminalState state, ByteBuffer& out)
        : m_traits(traits), m_view(view), m_state(state), m_out(out)
    {
    }

    // A writer that goes on from this one's terminal state into another
    // buffer: for weighing a way of writing before taking it.
    [[nodiscard]] FrameWriter trial(ByteBuffer& out) const
    {
        return FrameWriter(m_traits, m_view, m_state, out);
    }

    [[nodiscard]] size_t size() const { return m_out.size(); }
    [[nodiscard]] TerminalState state() const { return m_state; }

    // The whole screen blank in the terminal's default colours.
    void clear_screen();
    // The cheapest way there from where the cursor stands.
    void move_to(int row, int column);
    // The look's glyph at the cursor, which moves on.
    void put(Look look);
    // count cells from the cursor blank in the look's background; the
    // cursor stays where the terminal erases in colour, and moves past them
    // where they are written as spaces. Up to the end of a row of a
    // terminal as wide as the screen, by erasing the rest of the line.
    void erase(Look blank, int count);
    // Rows top to bottom (inclusive) moved up by shift rows, or down for a
    // negative shift, by the shortest of the scroll region and deleted and
    // inserted lines. True when the freed rows are known to be blank in the
    // terminal's default colours; otherwise their colours are unknown, for
    // terminals differ in what they fill them with. On a terminal wider
    // than the screen the colours are reset first, so that nothing right of
    // the screen takes a colour.
    bool scroll(int top, int bottom, int shift);
    // The terminal's default colours.
    void reset_colours();
    // The ASCII set selected, where the DEC line-drawing set may be.
    void select_ascii();
    // CR LF: the start of the next row, which is counted on from here.
    void new_line();

private:
    enum class Move : uint8_t {
        absolute,
        forward,
        back,
        carriage_return,
        line_feed, // down a row, and along it from the column it keeps
        next_line,
        next_line_forward,
    };

    void emit_move(ByteBuffer& out, Move move, int row, int column) const;
    void set_colours(Look look);
    void select(Charset charset);
    void put_ascii(char ascii);
    void scroll_by_region(ByteBuffer& out, int top, int bottom, int shift) const;
    // The cursor's row after it.
    int scroll_by_lines(ByteBuffer& out, int top, int bottom, int shift) const;

    TerminalTraits m_traits;
    TerminalView m_view;
    TerminalState m_state;
    ByteBuffer& m_out;
};

} // namespace selfdoc
