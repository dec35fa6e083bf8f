#include "console/linux/spooler_text.h"

#include "rules/end_of_file_line.h"
#include "rules/markup_tokenizer.h"
#include "rules/spooled_text.h"
#include "rules/utf8.h"

namespace selfdoc {

SpoolerText::SpoolerText(const uint8_t* bytes, size_t count, EndOfFileLine end_of_file_line)
    : m_bytes(bytes), m_end_of_file_line(end_of_file_line_start(bytes, count)),
      m_end(end_of_file_line == EndOfFileLine::kept ? count : m_end_of_file_line)
{
}

size_t SpoolerText::next_piece(uint8_t* out, size_t capacity)
{
    size_t length = 0;
    while (m_next < m_end && length + utf8_longest <= capacity) {
        length += encode_utf8(spooled_character(m_bytes[m_next], m_next >= m_end_of_file_line), out + length);
        ++m_next;
    }
    return length;
}

} // namespace selfdoc
