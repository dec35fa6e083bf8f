// Code page 437 bytes as the UTF-8 text of their glyphs, as the screen
// shows them: for unpacked text, titles, pages and pictures.
#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace selfdoc {

// Code page 437 bytes as UTF-8, each byte as the glyph the viewer shows.
// Line ends (CR and LF) stay as they are.
std::string cp437_to_utf8(std::span<const std::uint8_t> bytes);

// Code page 437 bytes as UTF-8, every byte its glyph as the screen shows it,
// those of CR, LF and the control characters too: for a title row.
std::string cp437_glyphs_to_utf8(std::span<const std::uint8_t> bytes);

// A title row's glyphs as UTF-8 without the blanks around them: the title
// as the viewer shows it, for a line of text or a page's title.
std::string shown_title(std::span<const std::uint8_t> row);

} // namespace selfdoc
