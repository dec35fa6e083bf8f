// Code page 437 and Unicode: each byte's glyph as a code point, and the
// way back. The one table the terminal, the maker and the tests share.
#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace selfdoc {

// The character each byte stands for: the graphic glyphs for 0x01-0x1F and
// 0x7F, U+0000 for 0x00 and the no-break space for 0xFF.
extern const std::array<char32_t, 256> code_page_437;

// The byte for a code point: its glyph, or for U+0001-U+001F and U+007F the
// control character itself. None for a character the code page lacks.
[[nodiscard]] std::optional<std::uint8_t> cp437_byte(char32_t code_point);

}  // namespace selfdoc
