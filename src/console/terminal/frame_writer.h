// The bytes that change what a terminal shows, with the terminal's state
// (cursor, colours) followed as they are appended: the presenter's pen.
// Only ever emits CUP, CUF/CUB, CR LF, ECH, ED, SGR, DECSTBM, DL/IL and
// code page 437 glyphs as UTF-8.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "console/memory/pc_screen.h"
#include "console/terminal/colour_codes.h"
#include "state/console.h"

namespace selfdoc {

// What a cell looks like on the terminal: a blank glyph shows only its
// background, so its foreground is left out.
struct Look {
    std::uint8_t glyph = ' ';
    std::uint8_t foreground = 0;
    std::uint8_t background = 0;

    friend constexpr bool operator==(Look, Look) = default;
};

// The colour number for the terminal's own default colours, which no PC
// colour equals.
inline constexpr std::uint8_t default_colour = 16;
inline constexpr Look default_blank{' ', 0, default_colour};

using LookRow = std::array<Look, screen_columns>;
using LookGrid = std::array<LookRow, screen_rows>;

[[nodiscard]] Look look_of(Cell cell);
[[nodiscard]] LookGrid looks_of(const CellGrid& cells);

// What the writer knows of the terminal; -1 for unknown.
struct TerminalState {
    int row = -1;
    int column = -1;
    int foreground = -1;
    int background = -1;
};

class FrameWriter {
public:
    FrameWriter(ColourMode mode, TerminalState state) : m_mode(mode), m_state(state) {}

    [[nodiscard]] const std::string& bytes() const { return m_bytes; }
    [[nodiscard]] std::size_t size() const { return m_bytes.size(); }
    [[nodiscard]] TerminalState state() const { return m_state; }

    // A writer that goes on from this one's terminal state with no bytes of
    // its own yet: for trying a way out.
    [[nodiscard]] FrameWriter fork() const { return FrameWriter(m_mode, m_state); }
    // Takes on a fork's bytes and the state they leave.
    void absorb(const FrameWriter& fork);

    // The whole screen blank in the terminal's default colours.
    void clear_screen();
    // The cheapest way there from where the cursor stands.
    void move_to(int row, int column);
    // The cursor there by absolute position, whatever it is thought to be.
    void place_cursor(int row, int column);
    // The look's glyph at the cursor, which moves on.
    void put(Look look);
    // count cells from the cursor blank in the look's background; the
    // cursor stays.
    void erase(Look blank, int count);
    // Rows top to bottom (screen rows, inclusive) moved up by shift rows,
    // or down for a negative shift; the freed rows blank in the background
    // fill (default_colour: the terminal's own).
    void scroll(int top, int bottom, int shift, std::uint8_t fill);

private:
    [[nodiscard]] std::string move_bytes(int row, int column) const;
    void set_colours(Look look);
    void reset_colours();

    ColourMode m_mode;
    TerminalState m_state;
    std::string m_bytes;
};

} // namespace selfdoc
