#include "console/terminal/byte_buffer.h"

namespace selfdoc {

void ByteBuffer::append(const char* text, size_t length)
{
    for (size_t index = 0; index < length; ++index)
        append_byte(static_cast<uint8_t>(text[index]));
}

void ByteBuffer::append(const char* text)
{
    for (; *text != '\0'; ++text)
        append_byte(static_cast<uint8_t>(*text));
}

void ByteBuffer::append_byte(uint8_t byte)
{
    if (m_storage != nullptr && m_size < m_capacity)
        m_storage[m_size] = byte;
    ++m_size;
}

void ByteBuffer::append_number(unsigned value)
{
    char digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0)
        append_byte(static_cast<uint8_t>(digits[--count]));
}

} // namespace selfdoc
