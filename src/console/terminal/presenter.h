// The frame presenter: from the 80 x 25 PC screen and what the terminal
// shows now, the bytes that make the terminal show the screen, changes
// only. Rows the window moved are moved with the terminal's scroll region
// or its deleted and inserted lines; a row ends with an erase where that is
// shorter. On a terminal of 24 rows the title row is left out and its text
// goes into the window's title instead. Pure: no I/O.
#pragma once

#include <stddef.h>
#include <stdint.h>

#include "console/terminal/byte_buffer.h"
#include "console/terminal/frame_writer.h"
#include "console/terminal/terminal_traits.h"
#include "console/video/pc_screen.h"
#include "rules/fixed_array.h"

namespace selfdoc {

// Rows top to bottom moved by shift (up when positive), as the terminal's
// scroll region moves them. Screen rows.
struct ScrollMove {
    int top = 0;
    int bottom = 0;
    int shift = 0;
};

class Presenter {
public:
    // The most bytes one frame ever takes: every cell moved to, coloured
    // in 24-bit colour and written as three bytes of UTF-8, the moves and
    // the window's title.
    static constexpr size_t frame_capacity = size_t{128} * 1024;

    constexpr Presenter() = default;

    // Both make the next frame a whole one.
    void set_traits(TerminalTraits traits);
    void set_view(TerminalView view);
    [[nodiscard]] TerminalTraits traits() const { return m_traits; }
    [[nodiscard]] TerminalView view() const { return m_view; }

    // Appends to out the bytes that bring the terminal from the last frame
    // presented to this one, the terminal's cursor ending at the BIOS
    // cursor. The first frame, and the first after forget, clears the
    // screen and paints all.
    void present(const CellGrid& cells, CursorPosition cursor, ByteBuffer& out);

    // The terminal's contents and state are no longer known (a resize, a
    // notice written over them, a return from a suspend).
    void forget();

    // Whether a frame has been presented since the last forget.
    [[nodiscard]] bool known() const { return m_known; }
    // The frame the terminal shows: the last presented, or the one adopted.
    [[nodiscard]] const LookGrid& shown() const { return m_shown; }
    // Takes the frame as the one shown without writing it: for a way out
    // that writes it elsewhere.
    void adopt(const CellGrid& cells);

private:
    // Moves rows by the scroll region while that makes the output shorter.
    void plan_scrolls(FrameWriter& writer);
    // The moves that would put rows of the target in place.
    void find_scroll_candidates();
    // The title row's text as the window's title, where it is not shown.
    void present_title(ByteBuffer& out);
    // A writer from the terminal's state as the last frame left it.
    [[nodiscard]] FrameWriter pen(ByteBuffer& out) const;

    // As many moves as the rows can give: each shift, each band.
    static constexpr size_t most_candidates = size_t{2} * screen_rows * (screen_rows / 2 + 1);

    TerminalTraits m_traits{};
    TerminalView m_view{};
    bool m_known = false;
    bool m_title_known = false;
    LookRow m_title{};
    LookGrid m_shown{};
    LookGrid m_target{};
    LookGrid m_trial{};
    TerminalState m_state{};
    FixedArray<ScrollMove, most_candidates> m_candidates{};
    size_t m_candidate_count = 0;
};

} // namespace selfdoc
