#include "screen/frame_rows.h"

#include "state/segment.h"

namespace selfdoc {

namespace {

constexpr char status_text[] = "Esc=Quit,T=Print,F=Find,C=Cont,Keys=";
constexpr char keys_text[] = "PgUp,PgDn,Home,End,";
constexpr std::uint8_t arrow_glyphs[] = {0x18, 0x19, 0x1A, 0x1B};

// The numbers' part of the row: "Row=" four digits "," "Col=" three digits
// and a blank, from this column to the end.
constexpr int numbers_column = 63;
constexpr int numbers_width = screen_columns - numbers_column;

// Writes value with at least width digits at out; returns the digit count.
int put_digits(std::uint8_t* out, std::uint16_t value, int width)
{
    std::uint8_t reversed[5] = {};
    int count = 0;
    do {
        reversed[count++] = static_cast<std::uint8_t>('0' + value % 10);
        value = static_cast<std::uint16_t>(value / 10);
    } while (value != 0);
    while (count < width)
        reversed[count++] = '0';
    for (int i = 0; i < count; ++i)
        out[i] = reversed[count - 1 - i];
    return count;
}

int digit_count(std::uint16_t value, int width)
{
    int count = 1;
    while (value >= 10) {
        value = static_cast<std::uint16_t>(value / 10);
        ++count;
    }
    return count > width ? count : width;
}

} // namespace

StatusLine initial_status_line()
{
    StatusLine line{};
    int column = 0;
    for (const char* c = status_text; *c != '\0'; ++c)
        line[column++] = static_cast<std::uint8_t>(*c);
    for (const std::uint8_t arrow : arrow_glyphs) {
        line[column++] = arrow;
        line[column++] = ',';
    }
    for (const char* c = keys_text; *c != '\0'; ++c)
        line[column++] = static_cast<std::uint8_t>(*c);
    fill_status_numbers(line, 0, 0);
    return line;
}

// Numbers wider than their places push out the closing blank first, then
// the comma between them, then take the comma after "End": the whole
// number always shows.
void fill_status_numbers(StatusLine& status_line, std::uint16_t row_number, std::uint16_t column_number)
{
    const int row_digits = digit_count(row_number, 4);
    const int column_digits = digit_count(column_number, 3);
    int comma = 1;
    int blank = 1;
    auto width = [&] { return 4 + row_digits + comma + 4 + column_digits + blank; };
    if (width() > numbers_width)
        blank = 0;
    if (width() > numbers_width)
        comma = 0;
    status_line[numbers_column - 1] = ',';
    std::uint8_t* out = status_line.data() + screen_columns - width();
    for (const char c : {'R', 'o', 'w', '='})
        *out++ = static_cast<std::uint8_t>(c);
    out += put_digits(out, row_number, 4);
    if (comma != 0)
        *out++ = ',';
    for (const char c : {'C', 'o', 'l', '='})
        *out++ = static_cast<std::uint8_t>(c);
    out += put_digits(out, column_number, 3);
    if (blank != 0)
        *out = ' ';
}

void clear_page_and_title(Viewer& viewer)
{
    viewer.console.scroll_down(0, text_window, viewer.text_attr);
    viewer.console.set_cursor(title_row, 0);
    // Each byte is written, then the cursor moved onto it: byte k lands in
    // column k - 1 and column 79 is never written.
    const Address title_line = viewer.segment.layout().title_line;
    for (std::uint8_t k = 0; k < title_line_length; ++k) {
        const std::uint8_t byte = viewer.segment.byte(static_cast<Address>(title_line + k));
        viewer.console.write_char_attr(byte, frame_attr, 1);
        viewer.console.set_cursor(title_row, k);
    }
}

void draw_status_line(Viewer& viewer)
{
    const auto row_number = static_cast<std::uint16_t>(viewer.block.top_line() + 1);
    const auto column_number = static_cast<std::uint16_t>(viewer.block.column_offset() + 1);
    fill_status_numbers(viewer.status_line, row_number, column_number);
    for (std::uint8_t k = 0; k < screen_columns; ++k) {
        viewer.console.set_cursor(status_row, k);
        viewer.console.write_char_attr(viewer.status_line[k], frame_attr, 1);
    }
}

void scroll_window_up(Viewer& viewer)
{
    viewer.console.scroll_up(1, text_window, viewer.text_attr);
}

void scroll_window_down(Viewer& viewer)
{
    viewer.console.scroll_down(1, text_window, viewer.text_attr);
}

} // namespace selfdoc
