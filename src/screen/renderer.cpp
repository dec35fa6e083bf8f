#include "screen/renderer.h"

#include "rules/markup_tokenizer.h"

namespace selfdoc {

namespace {

constexpr int glyph_budget = screen_columns;

template <typename Words>
MarkupToken draw_token_at(const BasicDocumentBlock<Words>& block, typename Words::Address position)
{
    using Address = typename Words::Address;
    return draw_token(block.byte(position), block.byte(static_cast<Address>(position + 1)),
                      block.byte(static_cast<Address>(position + 2)));
}

} // namespace

template <typename Words>
typename Words::Address parse_colour_code(BasicViewer<Words>& viewer, typename Words::Address position)
{
    using Address = typename Words::Address;
    const MarkupToken token = draw_token(byte_tilde, viewer.block.byte(position),
                                         viewer.block.byte(static_cast<Address>(position + 1)));
    if (token.kind != MarkupKind::colour_code)
        return position;
    viewer.text_attr = token.value;
    return static_cast<Address>(position + 2);
}

template <typename Words> void render_line(BasicViewer<Words>& viewer, typename Words::Address position)
{
    using Address = typename Words::Address;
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

template <typename Words> void draw_document_line(BasicViewer<Words>& viewer, typename Words::Line index)
{
    using Line = typename Words::Line;
    typename Words::Address position = viewer.block.line_start(index);
    const Line skip = viewer.block.column_offset();
    for (Line n = 0; n < skip; ++n) {
        const uint8_t byte = viewer.block.byte(position++);
        if (byte == byte_cr || byte == byte_lf)
            return;
    }
    render_line(viewer, position);
}

template <typename Words> void draw_page(BasicViewer<Words>& viewer)
{
    using Line = typename Words::Line;
    Line index = viewer.block.top_line();
    const Line line_count = viewer.block.line_count();
    viewer.block.set_draw_row(first_text_row);
    for (int rows_left = text_rows; rows_left > 0; --rows_left) {
        if (index + 1 >= line_count)
            return;
        draw_document_line(viewer, index);
        ++index;
        viewer.block.set_draw_row(static_cast<typename Words::Word>(viewer.block.draw_row() + 1));
    }
}

#if SELFDOC_CLASSIC_LAYOUT
template ClassicWords::Address parse_colour_code(Viewer&, ClassicWords::Address);
template void render_line(Viewer&, ClassicWords::Address);
template void draw_document_line(Viewer&, ClassicWords::Line);
template void draw_page(Viewer&);
#endif
#if SELFDOC_LARGE_LAYOUT
template LargeWords::Address parse_colour_code(LargeViewer&, LargeWords::Address);
template void render_line(LargeViewer&, LargeWords::Address);
template void draw_document_line(LargeViewer&, LargeWords::Line);
template void draw_page(LargeViewer&);
#endif

} // namespace selfdoc
