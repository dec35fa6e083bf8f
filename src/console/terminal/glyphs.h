// The code page 437 glyphs as the UTF-8 text a terminal is sent for each
// byte of a screen cell.
#pragma once

#include <cstdint>
#include <string_view>

namespace selfdoc {

// The glyph of a screen cell's byte as UTF-8, never a control byte; the
// bytes 0x00 and 0xFF, which the PC shows blank, give a space.
[[nodiscard]] std::string_view glyph_utf8(std::uint8_t character);

} // namespace selfdoc
