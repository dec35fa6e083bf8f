// A document read into characters: its lines without their line ends, and
// whether its tildes are selfdoc markup or text that shows as it stands.
// The stages between the decoding and the code page work on this.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "maker/base/result.h"

namespace selfdoc {

struct TextLines {
    std::vector<std::u32string> lines;
    // true: the lines are selfdoc markup; false: every character shows as
    // it stands, and the tildes are escaped when the lines are stored.
    bool markup = true;
};

// LF and CR LF both end a line; a last line without a line end is kept. A
// CR that ends no line is refused with its line and column (naming no file).
Result<TextLines> split_lines(const std::u32string& text);

// The character a markup reading sees: ASCII as it stands, every other
// character as a byte that is no markup (0x80).
inline unsigned char markup_byte(char32_t c)
{
    return c < 0x80 ? static_cast<unsigned char>(c) : 0x80;
}

// Letters and digits of ASCII, as the tilde heuristics know them.
inline bool is_ascii_alnum(char32_t c)
{
    return (c >= U'0' && c <= U'9') || (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
}

} // namespace selfdoc
