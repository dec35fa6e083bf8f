#include "screen/renderer.h"

#include "rules/markup_tokenizer.h"

namespace selfdoc {

namespace {

constexpr int glyph_budget = screen_columns;

MarkupToken draw_token_at(const DocumentBlock& block, Address position)
{
    return draw_token(block.byte(position), block.byte(static_cast<Address>(position + 1)),
                      block.byte(static_cast<Address>(position + 2)));
}

} // namespace

Address parse_colour_code(Viewer& viewer, Address position)
{
    const MarkupToken token = draw_token(byte_tilde, viewer.block.byte(position),
                                         viewer.block.byte(static_cast<Address>(position + 1)));
    if (token.kind != MarkupKind::colour_code)
        return position;
    viewer.text_attr = token.value;
    return static_cast<Address>(position + 2);
}

void render_line(Viewer& viewer, Address position)
{
    const auto row = static_cast<uint8_t>(viewer.block.draw_row());
    for (int column = 0; column < glyph_budget; ++column) {
        viewer.console.set_cursor(row, static_cast<uint8_t>(column));
        // Markup takes no column: read on until a glyph or the line's end.
        MarkupToken token = draw_token_at(viewer.block, position);
        while (token.kind != MarkupKind::glyph) {
            if (token.kind == MarkupKind::line_end)
                return;
            if (token.kind == MarkupKind::colour_code)
                viewer.text_attr = token.value;
            position = static_cast<Address>(position + token.length);
            token = draw_token_at(viewer.block, position);
        }
        position = static_cast<Address>(position + token.length);
        viewer.console.write_char_attr(token.value, viewer.text_attr, 1);
    }
}

void draw_document_line(Viewer& viewer, int16_t index)
{
    Address position = viewer.block.line_start(index);
    const int16_t skip = viewer.block.column_offset();
    for (int16_t n = 0; n < skip; ++n) {
        const uint8_t byte = viewer.block.byte(position++);
        if (byte == byte_cr || byte == byte_lf)
            return;
    }
    render_line(viewer, position);
}

void draw_page(Viewer& viewer)
{
    int16_t index = viewer.block.top_line();
    const int16_t line_count = viewer.block.line_count();
    viewer.block.set_draw_row(first_text_row);
    for (int rows_left = text_rows; rows_left > 0; --rows_left) {
        if (index + 1 >= line_count)
            return;
        draw_document_line(viewer, index);
        ++index;
        viewer.block.set_draw_row(static_cast<uint16_t>(viewer.block.draw_row() + 1));
    }
}

} // namespace selfdoc
