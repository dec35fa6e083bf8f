// The code page 437 glyphs as Unicode text: what the terminal is sent for
// each byte of a screen cell, and the way back for typed characters.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace selfdoc {

// The Unicode code point showing the glyph of a code page 437 byte; the
// bytes 0x00 and 0xFF, which the PC shows blank, give a space.
[[nodiscard]] char32_t glyph_code_point(std::uint8_t character);

// The same glyph as UTF-8 bytes, never a control byte.
[[nodiscard]] std::string_view glyph_utf8(std::uint8_t character);

// Whether the glyph of the byte is blank, so that only the background shows.
[[nodiscard]] bool glyph_is_blank(std::uint8_t character);

// The code page 437 byte whose glyph is the code point, for characters typed
// on the terminal; none for a code point the code page lacks.
[[nodiscard]] std::optional<std::uint8_t> cp437_from_code_point(char32_t code_point);

} // namespace selfdoc
