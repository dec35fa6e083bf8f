// The document as the print dialog shows it: UTF-8 text, the glyph the
// screen shows for every byte, lines ended by LF alone, and the
// end-of-file line, which the screen never shows, left out. Pure: bytes
// in, pieces out.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace selfdoc {

class PrintedText {
public:
    PrintedText(const uint8_t* bytes, size_t count);

    [[nodiscard]] bool done() const { return m_next == m_end; }
    // The next piece into out (capacity at least the longest glyph); its
    // length.
    size_t next_piece(uint8_t* out, size_t capacity);

private:
    const uint8_t* m_bytes;
    size_t m_next = 0;
    size_t m_end; // where the end-of-file line begins, or the byte count
};

} // namespace selfdoc
