// The frame presenter: from the 80 x 25 PC screen and what the terminal
// shows now, the bytes that make the terminal show the screen, changes
// only. Rows the window moved are moved with the terminal's scroll region;
// a row ends with an erase where that is shorter. Pure: no I/O.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "console/terminal/byte_buffer.h"
#include "console/terminal/colour_codes.h"
#include "console/terminal/frame_writer.h"
#include "console/video/pc_screen.h"
#include "rules/fixed_array.h"

namespace selfdoc {

// Rows top to bottom moved by shift (up when positive), as the terminal's
// scroll region moves them.
struct ScrollMove {
    int top = 0;
    int bottom = 0;
    int shift = 0;
};

class Presenter {
public:
    // The most bytes one frame ever takes: every cell moved to, coloured
    // in 24-bit colour and written as three bytes of UTF-8, and the moves.
    static constexpr size_t frame_capacity = size_t{128} * 1024;

    explicit Presenter(ColourMode mode) : m_mode(mode) {}

    // Appends to out the bytes that bring the terminal from the last frame
    // presented to this one, the terminal's cursor ending at the BIOS
    // cursor. The first frame, and the first after forget, clears the
    // screen and paints all.
    void present(const CellGrid& cells, CursorPosition cursor, ByteBuffer& out);

    // The terminal's contents and state are no longer known (a resize, a
    // notice written over them, a return from a suspend).
    void forget();

private:
    // Moves rows by the scroll region while that makes the output shorter.
    void plan_scrolls(FrameWriter& writer);
    // The moves that would put rows of the target in place.
    void find_scroll_candidates();

    // As many moves as the rows can give: each shift, each band.
    static constexpr size_t most_candidates = size_t{2} * screen_rows * (screen_rows / 2 + 1);

    ColourMode m_mode;
    bool m_known = false;
    LookGrid m_shown{};
    LookGrid m_target{};
    TerminalState m_state{};
    FixedArray<ScrollMove, most_candidates> m_candidates{};
    size_t m_candidate_count = 0;
};

} // namespace selfdoc
