#include "console/wasm/printed_text.h"

#include "rules/code_page_437.h"
#include "rules/markup.h"
#include "rules/utf8.h"

namespace selfdoc {

namespace {

// Eight blanks, Ctrl+Z, CR LF: the line every document text ends with.
constexpr uint8_t end_of_file_line[] = {' ',     ' ',    ' ', ' ', ' ', ' ', ' ', ' ', byte_end_of_file,
                                        byte_cr, byte_lf};
constexpr size_t end_of_file_length = sizeof end_of_file_line;

size_t text_end(const uint8_t* bytes, size_t count)
{
    if (count < end_of_file_length)
        return count;
    const uint8_t* line = bytes + count - end_of_file_length;
    for (size_t index = 0; index < end_of_file_length; ++index) {
        if (line[index] != end_of_file_line[index])
            return count;
    }
    return count - end_of_file_length;
}

} // namespace

PrintedText::PrintedText(const uint8_t* bytes, size_t count) : m_bytes(bytes), m_end(text_end(bytes, count))
{
}

size_t PrintedText::next_piece(uint8_t* out, size_t capacity)
{
    size_t length = 0;
    while (m_next < m_end && length + utf8_longest <= capacity) {
        const uint8_t byte = m_bytes[m_next++];
        if (byte == byte_lf)
            out[length++] = byte;
        else if (byte != byte_cr)
            length += encode_utf8(screen_glyph(byte), out + length);
    }
    return length;
}

} // namespace selfdoc
