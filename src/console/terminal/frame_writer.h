// The bytes that change what a terminal shows, with the terminal's state
// (cursor, colours) followed as they are appended: the presenter's pen.
// Only ever emits CUP, CUF/CUB, CR LF, ECH, ED, SGR, DECSTBM, DL/IL and
// code page 437 glyphs as UTF-8.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "console/terminal/byte_buffer.h"
#include "console/terminal/colour_codes.h"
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

using LookRow = FixedArray<Look, screen_columns>;
using LookGrid = FixedArray<LookRow, screen_rows>;

[[nodiscard]] Look look_of(Cell cell);
void looks_of(const CellGrid& cells, LookGrid& looks);

// What the writer knows of the terminal; -1 for unknown.
struct TerminalState {
    int row = -1;
    int column = -1;
    int foreground = -1;
    int background = -1;
};

class FrameWriter {
public:
    FrameWriter(ColourMode mode, TerminalState state, ByteBuffer& out)
        : m_mode(mode), m_state(state), m_out(out)
    {
    }

    // A writer that goes on from this one's terminal state into another
    // buffer: for weighing a way of writing before taking it.
    [[nodiscard]] FrameWriter trial(ByteBuffer& out) const { return FrameWriter(m_mode, m_state, out); }

    [[nodiscard]] size_t size() const { return m_out.size(); }
    [[nodiscard]] TerminalState state() const { return m_state; }

    // The whole screen blank in the terminal's default colours.
    void clear_screen();
    // The cheapest way there from where the cursor stands.
    void move_to(int row, int column);
    // The look's glyph at the cursor, which moves on.
    void put(Look look);
    // count cells from the cursor blank in the look's background; the
    // cursor stays.
    void erase(Look blank, int count);
    // Rows top to bottom (screen rows, inclusive) moved up by shift rows,
    // or down for a negative shift. The freed rows come blank in the
    // terminal's default colours: terminals differ in what they fill them
    // with otherwise, so the colours are reset first.
    void scroll(int top, int bottom, int shift);

private:
    enum class Move : uint8_t { absolute, forward, back, carriage_return, next_line, next_line_forward };

    void emit_move(ByteBuffer& out, Move move, int row, int column) const;
    void set_colours(Look look);
    void reset_colours();

    ColourMode m_mode;
    TerminalState m_state;
    ByteBuffer& m_out;
};

} // namespace selfdoc
