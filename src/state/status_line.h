// The status row as the program stores it: the key summary, then the line
// and column numbers, which the status row drawing fills in.
#pragma once

#include <stdint.h>

#include "rules/fixed_array.h"
#include "rules/screen_geometry.h"

namespace selfdoc {

using StatusLine = FixedArray<uint8_t, screen_columns>;

// Where the numbers' part begins: "Row=" four digits "," "Col=" three
// digits and a blank fill the 17 columns from here to the end.
inline constexpr int status_numbers_column = 63;

inline constexpr StatusLine status_line_template = [] {
    // The four arrows are the code page's glyphs 0x18 to 0x1B.
    constexpr char text[] = "Esc=Quit,T=Print,F=Find,C=Cont,Keys=\x18,\x19,\x1A,\x1B,PgUp,PgDn,Home,End,"
                            "Row=0000,Col=000 ";
    static_assert(sizeof text - 1 == screen_columns);
    StatusLine line{};
    for (int column = 0; column < screen_columns; ++column)
        line[column] = static_cast<uint8_t>(text[column]);
    return line;
}();

} // namespace selfdoc
