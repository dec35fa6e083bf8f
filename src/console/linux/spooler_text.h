// What the system's print spooler is given: the document as UTF-8 text, the
// glyph the screen shows for every byte, as the spooler takes text in the
// system's encoding; line ends, and the end-of-file line that ends every
// document, stay as they are. A terminal is given the same text without
// the end-of-file line, so that it is sent no control byte but the line
// ends. Pure: bytes in, pieces out.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace selfdoc {

// Room for a piece: enough for the longest glyph.
inline constexpr size_t spooler_piece_capacity = 4096;

enum class EndOfFileLine : uint8_t { kept, left_out };

class SpoolerText {
public:
    SpoolerText(const uint8_t* bytes, size_t count, EndOfFileLine end_of_file_line = EndOfFileLine::kept);

    [[nodiscard]] bool done() const { return m_next == m_end; }
    // How many bytes of the document the pieces so far hold.
    [[nodiscard]] size_t consumed() const { return m_next; }
    // The next piece into out; its length.
    size_t next_piece(uint8_t* out, size_t capacity);

private:
    const uint8_t* m_bytes;
    size_t m_next = 0;
    size_t m_end_of_file_line; // where the end-of-file line begins, or the byte count
    size_t m_end;              // where the text ends: the byte count, or the end-of-file line
};

} // namespace selfdoc
