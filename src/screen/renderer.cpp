#include "screen/renderer.h"

namespace selfdoc {

namespace {

constexpr int glyph_budget = screen_columns;

} // namespace

Address parse_colour_code(Viewer& viewer, Address position)
{
    const std::uint8_t high = viewer.block.byte(position);
    const std::uint8_t low = viewer.block.byte(static_cast<Address>(position + 1));
    if (!is_hex_digit(high) || !is_hex_digit(low))
        return position;
    viewer.text_attr = static_cast<std::uint8_t>(hex_value(high) * 16 + hex_value(low));
    return static_cast<Address>(position + 2);
}

void render_line(Viewer& viewer, Address position)
{
    const auto row = static_cast<std::uint8_t>(viewer.block.draw_row());
    for (int column = 0; column < glyph_budget; ++column) {
        viewer.console.set_cursor(row, static_cast<std::uint8_t>(column));
        std::uint8_t glyph = 0;
        for (;;) {
            const std::uint8_t byte = viewer.block.byte(position++);
            if (byte == byte_cr || byte == byte_lf)
                return;
            if (byte != byte_tilde) {
                glyph = byte;
                break;
            }
            const std::uint8_t next = viewer.block.byte(position);
            if (next == byte_tilde) {
                ++position;
                glyph = byte_tilde;
                break;
            }
            if (next == byte_number_sign) {
                position = static_cast<Address>(position + 2); // the sign and the mark character
                continue;
            }
            if (is_hex_digit(next)) {
                position = parse_colour_code(viewer, position);
                continue;
            }
            glyph = byte_tilde;
            break;
        }
        viewer.console.write_char_attr(glyph, viewer.text_attr, 1);
    }
}

void draw_document_line(Viewer& viewer, std::int16_t index)
{
    Address position = viewer.block.line_start(index);
    const std::int16_t skip = viewer.block.column_offset();
    for (std::int16_t n = 0; n < skip; ++n) {
        const std::uint8_t byte = viewer.block.byte(position++);
        if (byte == byte_cr || byte == byte_lf)
            return;
    }
    render_line(viewer, position);
}

void draw_page(Viewer& viewer)
{
    std::int16_t index = viewer.block.top_line();
    const std::int16_t line_count = viewer.block.line_count();
    viewer.block.set_draw_row(first_text_row);
    for (int rows_left = text_rows; rows_left > 0; --rows_left) {
        if (index + 1 >= line_count)
            return;
        draw_document_line(viewer, index);
        ++index;
        viewer.block.set_draw_row(static_cast<std::uint16_t>(viewer.block.draw_row() + 1));
    }
}

} // namespace selfdoc
