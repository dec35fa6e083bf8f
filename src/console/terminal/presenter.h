// The frame presenter: from the 80 x 25 PC screen and what the terminal
// shows now, the bytes that make the terminal show the screen, changes
// only. Rows the window moved are moved with the terminal's scroll region;
// a row ends with an erase where that is shorter. Pure: no I/O.
#pragma once

#include <string>

#include "console/memory/pc_screen.h"
#include "console/terminal/colour_codes.h"
#include "console/terminal/frame_writer.h"

namespace selfdoc {

class Presenter {
public:
    explicit Presenter(ColourMode mode) : m_mode(mode) {}

    // The bytes that bring the terminal from the last frame presented to
    // this one, the terminal's cursor ending at the BIOS cursor. The first
    // frame, and the first after forget, clears the screen and paints all.
    [[nodiscard]] std::string present(const CellGrid& cells, CursorPosition cursor);

    // The terminal's contents and state are no longer known (a resize, a
    // notice written over them).
    void forget();

    // Whether rows freed by a scroll may take a colour of their own: only
    // where the terminal fills them with the background in force and is
    // exactly as wide as the screen, so nothing shows right of it.
    void set_coloured_scroll_fill(bool allowed) { m_coloured_fill = allowed; }

private:
    // Moves rows by the scroll region while that makes the output shorter.
    void plan_scrolls(FrameWriter& writer, const LookGrid& target);

    ColourMode m_mode;
    bool m_coloured_fill = false;
    bool m_known = false;
    LookGrid m_shown{};
    TerminalState m_state{};
};

} // namespace selfdoc
