// The screen columns of a line's characters as the viewer draws them: a
// glyph takes one, markup none. Tab stops and wrapping count in these.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace selfdoc {

// One token of a line: a character, or a markup code and what it takes.
struct LineToken {
    std::size_t begin = 0;
    std::size_t length = 0;
    std::size_t columns = 0; // 1 for a glyph, 0 for markup
};

// markup: the line is selfdoc markup; otherwise every character is a glyph.
std::vector<LineToken> line_tokens(const std::u32string& line, bool markup);

} // namespace selfdoc
