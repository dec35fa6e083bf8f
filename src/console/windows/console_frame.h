// The screen as the Windows console is given it: each cell a UTF-16 glyph
// and the attribute, whose low byte holds the PC attribute's very bits;
// the rows a frame changed; the colour table of the VGA palette. Pure.
#pragma once

#include <stdint.h>

#include "console/video/pc_screen.h"
#include "rules/fixed_array.h"

namespace selfdoc {

// A CHAR_INFO: the glyph as UTF-16 (code page 437's glyphs all lie in the
// Basic Multilingual Plane), then the attribute.
struct ConsoleCell {
    char16_t glyph = u' ';
    uint16_t attribute = 0x07;

    friend constexpr bool operator==(ConsoleCell, ConsoleCell) = default;
};

[[nodiscard]] ConsoleCell console_cell(Cell cell);

// The rows from first to last, both included, hold every change; empty
// when first > last.
struct RowSpan {
    int first = 0;
    int last = -1;

    [[nodiscard]] bool empty() const { return first > last; }
    friend constexpr bool operator==(RowSpan, RowSpan) = default;
};

// The rows the console must be given for it to show now after shown.
[[nodiscard]] RowSpan changed_rows(const CellGrid& shown, const CellGrid& now);

// The console's colour table (COLORREF: 0x00BBGGRR) of the VGA palette, in
// the PC's order of colours, which is the console's too.
using ColourTable = FixedArray<uint32_t, 16>;
[[nodiscard]] ColourTable vga_colour_table();

} // namespace selfdoc
