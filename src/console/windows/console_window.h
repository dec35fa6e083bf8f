// Where the screen goes in a Windows console: at the top left of the part
// of the buffer the window shows, when that is large enough; the size a
// console of the viewer's own is given. Pure.
#pragma once

#include "console/windows/console_records.h"
#include "rules/screen_geometry.h"

namespace selfdoc {

struct ScreenPlacement {
    bool small = false; // the window cannot show the screen: the notice instead
    int columns = 0;    // the window's size
    int rows = 0;
    int16_t left = 0; // the buffer cell of the screen's row 0, column 0
    int16_t top = 0;

    friend constexpr bool operator==(ScreenPlacement, ScreenPlacement) = default;
};

// The placement for the window that shows this part of the buffer.
[[nodiscard]] ScreenPlacement place_screen(ConsoleRectangle window);

// The buffer cell where a screen position shows.
struct BufferCell {
    int16_t column = 0;
    int16_t row = 0;

    friend constexpr bool operator==(BufferCell, BufferCell) = default;
};
[[nodiscard]] BufferCell buffer_cell(const ScreenPlacement& placement, CursorPosition position);

// Where every way out leaves the cursor: row 23, column 0, as on the PC,
// above the blank bottom row, so that the blank line cmd writes before its
// prompt scrolls nothing; or below the notice when it shows.
[[nodiscard]] BufferCell way_out_cursor(const ScreenPlacement& placement);

// What a console is sized to before the viewer starts: a console of its
// own (the viewer is the one process it serves, as when started by a
// double click) becomes 80 x 25, or as near as the largest window the
// display takes; a console shared with a shell stays as it is.
struct ConsoleSizing {
    bool resize = false;
    ConsoleSize size{};

    friend constexpr bool operator==(ConsoleSizing, ConsoleSizing) = default;
};
[[nodiscard]] ConsoleSizing size_console(unsigned process_count, ConsoleSize largest_window);

} // namespace selfdoc
