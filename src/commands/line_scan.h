// The order in which find, continue and the jump marks visit the lines:
// the starting line from a start position, the forward pass through the
// last line, then the wrap pass from line 0 through the starting line.
#pragma once

#include <stdint.h>

#include "rules/markup_tokenizer.h"
#include "state/document_block.h"

namespace selfdoc {

inline constexpr int16_t no_line = -1;

// Bytes before the line's CR.
[[nodiscard]] inline uint16_t line_length(const DocumentBlock& block, int16_t line)
{
    Address position = block.line_start(line);
    uint16_t length = 0;
    while (block.byte(position) != byte_cr && length < 0xFFFF) {
        ++position;
        ++length;
    }
    return length;
}

// Runs test(line, from) on each line in scan order, from being the address
// of the first byte to look at; returns the first line it accepts, or
// no_line. A starting line outside the document leaves the wrap pass alone,
// over every line once.
template <typename LineTest>
int16_t scan_lines(const DocumentBlock& block, int16_t start_line, uint16_t start_position, LineTest&& test)
{
    const int16_t line_count = block.line_count();
    int16_t wrap_end = static_cast<int16_t>(line_count - 1);
    if (start_line >= 0 && start_line < line_count) {
        if (start_position < line_length(block, start_line) &&
            test(start_line, static_cast<Address>(block.line_start(start_line) + start_position)))
            return start_line;
        for (int16_t line = static_cast<int16_t>(start_line + 1); line < line_count; ++line) {
            if (test(line, block.line_start(line)))
                return line;
        }
        wrap_end = start_line;
    }
    for (int16_t line = 0; line <= wrap_end; ++line) {
        if (test(line, block.line_start(line)))
            return line;
    }
    return no_line;
}

} // namespace selfdoc
