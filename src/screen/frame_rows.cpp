#include "screen/frame_rows.h"

#include "screen/print_trouble.h"

namespace selfdoc {

namespace {

constexpr int numbers_width = screen_columns - status_numbers_column;
// The places of the two numbers; wider numbers are shown whole.
constexpr int row_places = 4;
constexpr int column_places = 3;

// The digits of the widest number of the type: 5 for 16 bits, 10 for 32.
template <typename Number> constexpr int widest_number = sizeof(Number) == 2 ? 5 : 10;

// Writes value with at least width digits at out; returns the digit count.
template <typename Number> int put_digits(uint8_t* out, Number value, int width)
{
    uint8_t reversed[widest_number<Number>] = {};
    int count = 0;
    do {
        reversed[count++] = static_cast<uint8_t>('0' + value % 10);
        value = static_cast<Number>(value / 10);
    } while (value != 0);
    while (count < width)
        reversed[count++] = '0';
    for (int i = 0; i < count; ++i)
        out[i] = reversed[count - 1 - i];
    return count;
}

template <typename Number> int digit_count(Number value, int width)
{
    int count = 1;
    while (value >= 10) {
        value = static_cast<Number>(value / 10);
        ++count;
    }
    return count > width ? count : width;
}

uint8_t* put_text(uint8_t* out, const char* text)
{
    for (; *text != '\0'; ++text)
        *out++ = static_cast<uint8_t>(*text);
    return out;
}

// The key list back whole, then, when the numbers begin left of the comma
// after "End", cut back behind the last comma that stays clear of them.
[[maybe_unused]] void shorten_key_list(StatusLine& status_line, int numbers_start)
{
    for (int column = 0; column < status_numbers_column; ++column)
        status_line[column] = status_line_template[column];
    if (numbers_start >= status_numbers_column - 1)
        return;
    int kept = numbers_start - 1;
    while (kept > 0 && status_line[kept] != ',')
        --kept;
    for (int column = kept + 1; column < status_numbers_column; ++column)
        status_line[column] = ' ';
}

} // namespace

// Numbers wider than their places push out the closing blank first, then
// the comma between them, then take the comma after "End": the whole
// number always shows. Numbers wider still, which only the large layout
// has, shorten the key list by whole keys from its end.
template <typename Number>
void fill_status_numbers(StatusLine& status_line, Number row_number, Number column_number)
{
    const int row_digits = digit_count(row_number, row_places);
    const int column_digits = digit_count(column_number, column_places);
    int comma = 1;
    int blank = 1;
    auto width = [&] { return 4 + row_digits + comma + 4 + column_digits + blank; };
    if (width() > numbers_width)
        blank = 0;
    if (width() > numbers_width)
        comma = 0;
    status_line[status_numbers_column - 1] = ',';
    if constexpr (sizeof(Number) > 2)
        shorten_key_list(status_line, screen_columns - width());
    uint8_t* out = status_line.data() + screen_columns - width();
    out = put_text(out, "Row=");
    out += put_digits(out, row_number, row_places);
    if (comma != 0)
        *out++ = ',';
    out = put_text(out, "Col=");
    out += put_digits(out, column_number, column_places);
    if (blank != 0)
        *out = ' ';
}

#if SELFDOC_CLASSIC_LAYOUT
template void fill_status_numbers(StatusLine&, uint16_t, uint16_t);
#endif
#if SELFDOC_LARGE_LAYOUT
template void fill_status_numbers(StatusLine&, uint32_t, uint32_t);
#endif

template <typename Words> void clear_page_and_title(BasicViewer<Words>& viewer)
{
    viewer.console.scroll_down(0, text_window, viewer.text_attr);
    viewer.console.set_cursor(title_row, 0);
    // Each byte is written, then the cursor moved onto it: byte k lands in
    // column k - 1 and column 79 is never written.
    const Address title_line = viewer.segment.layout().title_line;
    for (uint8_t k = 0; k < title_line_length; ++k) {
        const uint8_t byte = viewer.segment.byte(static_cast<Address>(title_line + k));
        viewer.console.write_char_attr(byte, frame_attr, 1);
        viewer.console.set_cursor(title_row, k);
    }
}

template <typename Words> void draw_status_line(BasicViewer<Words>& viewer)
{
    using Word = typename Words::Word;
    const auto row_number = static_cast<Word>(viewer.block.top_line() + 1);
    const auto column_number = static_cast<Word>(viewer.block.column_offset() + 1);
    fill_status_numbers(viewer.status_line, row_number, column_number);
    const StatusLine line = viewer.print_trouble == FileTrouble::none
                                ? viewer.status_line
                                : print_trouble_line(viewer.print_trouble);
    for (uint8_t k = 0; k < screen_columns; ++k) {
        viewer.console.set_cursor(status_row, k);
        viewer.console.write_char_attr(line[k], frame_attr, 1);
    }
}

template <typename Words> void scroll_window_up(BasicViewer<Words>& viewer)
{
    viewer.console.scroll_up(1, text_window, viewer.text_attr);
}

template <typename Words> void scroll_window_down(BasicViewer<Words>& viewer)
{
    viewer.console.scroll_down(1, text_window, viewer.text_attr);
}

#if SELFDOC_CLASSIC_LAYOUT
template void clear_page_and_title(Viewer&);
template void draw_status_line(Viewer&);
template void scroll_window_up(Viewer&);
template void scroll_window_down(Viewer&);
#endif
#if SELFDOC_LARGE_LAYOUT
template void clear_page_and_title(LargeViewer&);
template void draw_status_line(LargeViewer&);
template void scroll_window_up(LargeViewer&);
template void scroll_window_down(LargeViewer&);
#endif

} // namespace selfdoc
