// A line of the document made from coloured characters, written as markup
// that draws the same alone as after any other line: it opens with its own
// colour code, changes colour only where a change shows, doubles its
// tildes, and hands the paper colour back at its end, since the viewer
// clears and scrolls the window in the colour the last line left.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace selfdoc {

// One character of a line: its bytes (a UTF-8 sequence or a single byte of
// another encoding) and its attribute.
struct Cell {
    std::string glyph;
    std::uint8_t attribute = 0;
};

using Cells = std::vector<Cell>;

// text's characters, one cell each, in attribute: a UTF-8 sequence is one
// character, any other byte one of its own.
Cells cells_of(std::string_view text, std::uint8_t attribute);

// The character at index of text: its length in bytes, at least one.
std::size_t character_length(std::string_view text, std::size_t index);

// The line as markup. paper: the colour of the page, which the line hands
// back and in which trailing blanks are not written. mark: a jump mark's
// character, placed at the line's first byte, where a jump shows the line
// from its start. A line of nothing but paper is empty.
std::string markup_line(const Cells& cells, std::uint8_t paper, std::optional<char> mark = std::nullopt);

// Makes the document open on the paper colour: the viewer applies a colour
// code that stands at the document's first byte before it clears the
// window for the first time, and else starts in light grey on black. A
// first line that starts with a jump mark keeps it at its first byte, so
// that a jump to it shows the line whole; a line holding only the code then
// goes before it.
void open_on_paper(std::vector<std::string>& lines, std::uint8_t paper);

} // namespace selfdoc
