#include "console/linux/spooler_text.h"

#include "rules/code_page_437.h"
#include "rules/markup.h"
#include "rules/utf8.h"

namespace selfdoc {

namespace {

// Eight blanks, Ctrl+Z, CR LF: the line every document text ends with.
constexpr uint8_t end_of_file_line[] = {' ',     ' ',    ' ', ' ', ' ', ' ', ' ', ' ', byte_end_of_file,
                                        byte_cr, byte_lf};
constexpr size_t end_of_file_length = sizeof end_of_file_line;

bool ends_with_end_of_file_line(const uint8_t* bytes, size_t count)
{
    if (count < end_of_file_length)
        return false;
    for (size_t index = 0; index < end_of_file_length; ++index) {
        if (bytes[count - end_of_file_length + index] != end_of_file_line[index])
            return false;
    }
    return true;
}

} // namespace

SpoolerText::SpoolerText(const uint8_t* bytes, size_t count)
    : m_bytes(bytes), m_count(count),
      m_end_of_file_line(ends_with_end_of_file_line(bytes, count) ? count - end_of_file_length : count)
{
}

size_t SpoolerText::next_piece(uint8_t* out, size_t capacity)
{
    size_t length = 0;
    while (m_next < m_count && length + utf8_longest <= capacity) {
        const uint8_t byte = m_bytes[m_next];
        if (byte == byte_cr || byte == byte_lf || m_next >= m_end_of_file_line)
            out[length++] = byte;
        else
            length += encode_utf8(screen_glyph(byte), out + length);
        ++m_next;
    }
    return length;
}

} // namespace selfdoc
