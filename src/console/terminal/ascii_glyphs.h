// The glyphs of code page 437 for a terminal that shows no byte above 0x7F:
// the single box lines through the DEC line-drawing set, and one ASCII
// character for every other glyph, which also stands in for the glyphs a
// terminal would draw two cells wide.
#pragma once

#include <stdint.h>

namespace selfdoc {

// The printable ASCII character (0x20 to 0x7E) that stands for the byte's
// glyph: itself for ASCII, a space for the blank glyphs.
[[nodiscard]] char ascii_glyph(uint8_t character);

// The character that draws the byte's glyph in the DEC line-drawing set:
// for the eleven single-line box glyphs, 0 for every other.
[[nodiscard]] char line_drawing_glyph(uint8_t character);

// Whether the ASCII character shows as something else while the DEC
// line-drawing set is selected (0x5F to 0x7E).
[[nodiscard]] constexpr bool changed_by_line_drawing(char ascii)
{
    return ascii >= 0x5F && ascii <= 0x7E;
}

} // namespace selfdoc
