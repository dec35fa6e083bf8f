#include "console/windows/console_frame.h"

#include "rules/code_page_437.h"
#include "rules/pc_colours.h"

namespace selfdoc {

ConsoleCell console_cell(Cell cell)
{
    return ConsoleCell{static_cast<char16_t>(screen_glyph(cell.character)), cell.attribute};
}

RowSpan changed_rows(const CellGrid& shown, const CellGrid& now)
{
    RowSpan span{screen_rows, -1};
    for (int row = 0; row < screen_rows; ++row) {
        if (shown[row] == now[row])
            continue;
        if (span.first > row)
            span.first = row;
        span.last = row;
    }
    return span;
}

ColourTable vga_colour_table()
{
    ColourTable table{};
    for (size_t colour = 0; colour < table.size(); ++colour) {
        const Rgb rgb = vga_palette[colour];
        table[colour] = static_cast<uint32_t>(rgb.red) | (static_cast<uint32_t>(rgb.green) << 8) |
                        (static_cast<uint32_t>(rgb.blue) << 16);
    }
    return table;
}

} // namespace selfdoc
