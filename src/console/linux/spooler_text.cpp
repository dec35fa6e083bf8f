#include "console/linux/spooler_text.h"

#include "rules/code_page_437.h"
#include "rules/end_of_file_line.h"
#include "rules/markup_tokenizer.h"
#include "rules/utf8.h"

namespace selfdoc {

SpoolerText::SpoolerText(const uint8_t* bytes, size_t count)
    : m_bytes(bytes), m_count(count), m_end_of_file_line(end_of_file_line_start(bytes, count))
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
