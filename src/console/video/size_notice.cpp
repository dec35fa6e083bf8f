#include "console/video/size_notice.h"

#include <stdint.h>

#include "rules/screen_geometry.h"
#include "rules/utf8.h"

namespace selfdoc {

namespace {

// The most bytes of the program's name the notice shows.
constexpr size_t name_room = 32;

char program_name[name_room + 1] = {};
const char* window_name = "terminal";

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

// The last part of a path: behind its last slash or backslash.
const char* last_part(const char* path)
{
    const char* part = path;
    for (const char* at = path; *at != '\0'; ++at) {
        if (*at == '/' || *at == '\\')
            part = at + 1;
    }
    return part;
}

// Whether a character may go to the window as it is: no control character
// of C0 or C1, which a terminal would carry out.
bool shows_as_itself(char32_t character)
{
    return character >= 0x20 && character != 0x7F && (character < 0x80 || character >= 0xA0);
}

// The program's name as the notice shows it, from the path it was started
// by: its last part, at most name_room bytes, every character that would
// not show as itself (or is no UTF-8, or with ascii_only is no ASCII) as
// one question mark; "selfdoc" where there is none. A terminal gets ASCII
// only, since its character set may be any.
size_t append_program(char* out, size_t capacity, size_t length, const char* started_as, bool ascii_only)
{
    const char* name = started_as != nullptr ? last_part(started_as) : "";
    size_t size = 0;
    while (name[size] != '\0')
        ++size;
    if (size == 0)
        return append(out, capacity, length, "selfdoc");
    const size_t end = length + name_room < capacity ? length + name_room : capacity;
    for (size_t at = 0; at < size;) {
        const Utf8Decoded decoded = decode_utf8(reinterpret_cast<const uint8_t*>(name) + at, size - at);
        const bool shown = decoded.status == Utf8Status::ok && shows_as_itself(decoded.code_point) &&
                           (!ascii_only || decoded.code_point < 0x80);
        const size_t taken = decoded.status == Utf8Status::incomplete ? size - at : decoded.length;
        const size_t put = shown ? taken : 1;
        if (length + put > end)
            break;
        for (size_t index = 0; index < put; ++index)
            out[length++] = shown ? name[at + index] : '?';
        at += taken > 0 ? taken : 1;
    }
    return length;
}

// The bytes of text's first columns characters, one column each.
size_t cut_to_columns(const char* text, size_t length, size_t columns)
{
    size_t characters = 0;
    for (size_t at = 0; at < length; ++at) {
        const bool starts_character = (static_cast<uint8_t>(text[at]) & 0xC0) != 0x80;
        if (starts_character && characters++ == columns)
            return at;
    }
    return length;
}

size_t cut_to_width(const char* text, size_t length, int columns)
{
    return columns > 0 ? cut_to_columns(text, length, static_cast<size_t>(columns)) : length;
}

} // namespace

bool fits_screen(int columns, int rows)
{
    return columns >= screen_columns && rows >= screen_rows;
}

bool fits_terminal(int columns, int rows)
{
    return columns >= screen_columns && rows >= least_terminal_rows;
}

void name_notice(const char* started_as, const char* window_word)
{
    window_name = window_word;
    const size_t length = append_program(program_name, name_room, 0, started_as, false);
    program_name[length] = '\0';
}

size_t size_notice_text(char* text, size_t capacity, int columns, int rows)
{
    size_t length = append(text, capacity, 0, program_name[0] != '\0' ? program_name : "selfdoc");
    length = append(text, capacity, length, " needs an ");
    length = append_size(text, capacity, length, screen_columns, screen_rows);
    length = append(text, capacity, length, " ");
    length = append(text, capacity, length, window_name);
    length = append(text, capacity, length, "; this one is ");
    length = append_size(text, capacity, length, columns, rows);
    return cut_to_width(text, length, columns);
}

size_t terminal_notice_text(char* text, size_t capacity, const char* program, int columns, int rows)
{
    size_t length = append_program(text, capacity, 0, program, true);
    length = append(text, capacity, length, " needs a terminal of at least ");
    length = append_size(text, capacity, length, screen_columns, least_terminal_rows);
    length = append(text, capacity, length, "; this one is ");
    length = append_size(text, capacity, length, columns, rows);
    return cut_to_width(text, length, columns);
}

} // namespace selfdoc
