// Text inside HTML and SVG: the glyphs of code page 437 bytes as UTF-8,
// with the characters markup gives a meaning to escaped.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace selfdoc {

// &, <, > and " as character references; everything else as it is.
std::string html_escaped(std::string_view text);

// The glyphs the screen shows for the bytes, as UTF-8, escaped.
std::string html_glyphs(std::span<const std::uint8_t> bytes);

} // namespace selfdoc
