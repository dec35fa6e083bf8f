// The document as the page prints and downloads it: UTF-8 text, the glyph
// the screen shows for every byte that is no markup, the markup read as
// the screen reads it (the draw reading, without the 80-glyph row) and
// left out, lines ended by LF alone, and the end-of-file line, which the
// screen never shows, left out too. It comes in pieces of one colour
// attribute each, that of the colour code before them, as a page in
// document order shows it. Pure: bytes in, pieces out.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace selfdoc {

struct PrintedPiece {
    size_t length = 0;     // bytes of UTF-8 written
    uint8_t attribute = 0; // the colour attribute they are shown in
};

class PrintedText {
public:
    PrintedText(const uint8_t* bytes, size_t count);

    [[nodiscard]] bool done() const { return m_next >= m_end; }
    // The next piece into out (capacity at least utf8_longest): the glyphs
    // up to the next colour code that changes the attribute, or as many as
    // fit. A piece may be empty where the text ends in markup.
    PrintedPiece next_piece(uint8_t* out, size_t capacity);

private:
    [[nodiscard]] uint8_t byte_at(size_t index) const { return index < m_end ? m_bytes[index] : 0; }

    const uint8_t* m_bytes;
    size_t m_next = 0;
    size_t m_end; // where the end-of-file line begins, or the byte count
    uint8_t m_attribute;
};

} // namespace selfdoc
