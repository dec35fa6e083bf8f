// A table drawn with the box-drawing glyphs of the PC: columns as wide as
// their widest cell, narrowed in turn, the widest first, when the table is
// wider than its room, their cells then wrapped within them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "maker/pipeline/markup_line.h"

namespace selfdoc {

enum class ColumnAlignment { left, centre, right };

struct BoxTable {
    std::vector<std::vector<Cells>> rows; // the first header_rows of them are the head
    std::size_t header_rows = 0;
    std::vector<ColumnAlignment> alignments; // by column; a column beyond them is left aligned
};

struct BoxColours {
    std::uint8_t border = 0;
};

// The lines of the table, each at most width characters where the columns
// can be narrowed so far (a column keeps at least one character).
std::vector<Cells> draw_box_table(const BoxTable& table, std::size_t width, BoxColours colours);

} // namespace selfdoc
