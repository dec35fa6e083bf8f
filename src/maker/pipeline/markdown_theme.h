// The colours a Markdown document is laid out in: light text on the blue
// page of the built-in manual, headings as bars, each kind of inline text
// in a colour of its own.
#pragma once

#include <cstdint>

namespace selfdoc {

struct MarkdownTheme {
    std::uint8_t paper = 0x17;         // running text: light grey on blue
    std::uint8_t chapter = 0x30;       // a level 1 heading's bar: black on cyan
    std::uint8_t section = 0x70;       // level 2: black on light grey
    std::uint8_t subsection = 0x1E;    // level 3: yellow, a bar as long as its text
    std::uint8_t minor_heading = 0x1F; // levels 4 to 6: bright white
    std::uint8_t emphasis = 0x1B;
    std::uint8_t strong = 0x1F;
    std::uint8_t code = 0x1E;
    std::uint8_t strikethrough = 0x18;
    std::uint8_t link = 0x1A;
    std::uint8_t reference = 0x13; // a link's number, [1]
    std::uint8_t image = 0x1D;     // an image's alt text
    std::uint8_t raw_html = 0x16;
    std::uint8_t code_block = 0x07; // a block of code: grey on black
    std::uint8_t marker = 0x1E;     // bullets, numbers, task boxes
    std::uint8_t quote_bar = 0x1B;
    std::uint8_t rule = 0x13;
    std::uint8_t table_border = 0x13;
    std::uint8_t table_head = 0x1F;
    std::uint8_t leader = 0x13; // the dots of the contents list
    std::uint8_t line_number = 0x1E;
};

inline constexpr MarkdownTheme markdown_theme{};

} // namespace selfdoc
