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

// The size as "columns x rows".
size_t append_size(char* out, size_t capacity, size_t length, int columns, int rows)
{
    length = append_number(out, capacity, length, columns > 0 ? static_cast<unsigned>(columns) : 0);
    length = append(out, capacity, length, " x ");
    return append_number(out, capacity, length, rows > 0 ? static_cast<unsigned>(rows) : 0);
}

// The program's name: what follows the last slash, shown safely.
size_t append_program(char* out, size_t capacity, size_t length, const char* program)
{
    const char* name = program;
    for (const char* at = program; at != nullptr && *at != '\0'; ++at) {
        if (*at == '/' && at[1] != '\0')
            name = at + 1;
    }
    if (name == nullptr || *name == '\0')
        return append(out, capacity, length, "selfdoc");
    for (; *name != '\0' && *name != '/' && length < capacity; ++name) {
        const auto byte = static_cast<unsigned char>(*name);
        out[length++] = byte >= 0x20 && byte < 0x7F ? *name : '?';
    }
    return length;
}

size_t cut_to_width(size_t length, int columns)
{
    return columns > 0 && length > static_cast<size_t>(columns) ? static_cast<size_t>(columns) : length;
}

} // namespace

bool fits_terminal(int columns, int rows)
{
    return columns >= screen_columns && rows >= least_terminal_rows;
}

size_t terminal_notice_text(char* text, size_t capacity, const char* program, int columns, int rows)
{
    size_t length = append_program(text, capacity, 0, program);
    length = append(text, capacity, length, " needs a terminal of at least ");
    length = append_size(text, capacity, length, screen_columns, least_terminal_rows);
    length = append(text, capacity, length, "; this one is ");
    length = append_size(text, capacity, length, columns, rows);
    return cut_to_width(length, columns);
}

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
