// The PC text screen every target shows: 80 columns by 25 rows, counted
// from 0, with one cursor.
#pragma once

#include <stdint.h>

namespace selfdoc {

inline constexpr int screen_rows = 25;
inline constexpr int screen_columns = 80;
inline constexpr int screen_cells = screen_rows * screen_columns;

struct CursorPosition {
    uint8_t row = 0;
    uint8_t column = 0;

    friend constexpr bool operator==(CursorPosition, CursorPosition) = default;
};

// A rectangle of the screen, corners included.
struct Window {
    uint8_t top = 0;
    uint8_t left = 0;
    uint8_t bottom = screen_rows - 1;
    uint8_t right = screen_columns - 1;
};

} // namespace selfdoc
