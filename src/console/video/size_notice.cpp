#include "console/video/size_notice.h"

#include "rules/screen_geometry.h"

namespace selfdoc {

namespace {

// Appends text while room is left; the new length.
size_t append(char* out, size_t capacity, size_t length, const char* text)
{
    for (; *text != '\0' && length < capacity; ++text)
        out[length++] = *text;
    return length;
}

size_t append_number(char* out, size_t capacity, size_t length, unsigned value)
{
    char digits[12] = {};
    size_t count = 0;
    do {
        digits[count++] = static_cast<char>('0' + value % 10);
        value /= 10;
    } while (value != 0);
    while (count > 0 && length < capacity)
        out[length++] = digits[--count];
    return length;
}

} // namespace

bool fits_screen(int columns, int rows)
{
    return columns >= screen_columns && rows >= screen_rows;
}

size_t size_notice_text(char* text, size_t capacity, int columns, int rows)
{
    size_t length = append(text, capacity, 0, "selfdoc needs an ");
    length = append_number(text, capacity, length, screen_columns);
    length = append(text, capacity, length, " x ");
    length = append_number(text, capacity, length, screen_rows);
    length = append(text, capacity, length, " terminal; this one is ");
    length = append_number(text, capacity, length, columns > 0 ? static_cast<unsigned>(columns) : 0);
    length = append(text, capacity, length, " x ");
    length = append_number(text, capacity, length, rows > 0 ? static_cast<unsigned>(rows) : 0);
    if (columns > 0 && length > static_cast<size_t>(columns))
        length = static_cast<size_t>(columns);
    return length;
}

} // namespace selfdoc
