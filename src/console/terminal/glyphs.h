// The code page 437 glyphs as the UTF-8 text a terminal is sent for each
// byte of a screen cell.
#pragma once

#include <stdint.h>

#include "console/terminal/byte_buffer.h"
#include "rules/utf8.h"

namespace selfdoc {

struct Utf8Glyph {
    uint8_t bytes[utf8_longest] = {};
    uint8_t length = 0;
};

// The glyph of a screen cell's byte as UTF-8, never a control byte; the
// bytes 0x00 and 0xFF, which the PC shows blank, give a space.
[[nodiscard]] const Utf8Glyph& glyph_utf8(uint8_t character);

void append_glyph(ByteBuffer& out, uint8_t character);

// Whether the byte's glyph is of ambiguous East Asian width: a terminal set
// for East Asian text draws it two cells wide.
[[nodiscard]] bool glyph_is_ambiguous(uint8_t character);

} // namespace selfdoc
