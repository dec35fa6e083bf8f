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
template <typename Words>
[[nodiscard]] typename Words::Word line_length(const BasicDocumentBlock<Words>& block,
                                               typename Words::Line line)
{
    using Word = typename Words::Word;
    typename Words::Address position = block.line_start(line);
    Word length = 0;
    while (block.byte(position) != byte_cr && length < static_cast<Word>(~Word{0})) {
        ++position;
        ++length;
    }
    return length;
}

// Runs test(line, from) on each line in scan order, from being the address
// of the first byte to look at; returns the first line it accepts, or
// no_line. A starting line outside the document leaves the wrap pass alone,
// over every line once.
template <typename Words, typename LineTest>
typename Words::Line scan_lines(const BasicDocumentBlock<Words>& block, typename Words::Line start_line,
                                typename Words::Word start_position, LineTest&& test)
{
    using Line = typename Words::Line;
    using Address = typename Words::Address;
    const Line line_count = block.line_count();
    Line wrap_end = static_cast<Line>(line_count - 1);
    if (start_line >= 0 && start_line < line_count) {
        if (start_position < line_length(block, start_line) &&
            test(start_line, static_cast<Address>(block.line_start(start_line) + start_position)))
            return start_line;
        for (Line line = static_cast<Line>(start_line + 1); line < line_count; ++line) {
            if (test(line, block.line_start(line)))
                return line;
        }
        wrap_end = start_line;
    }
    for (Line line = 0; line <= wrap_end; ++line) {
        if (test(line, block.line_start(line)))
            return line;
    }
    return no_line;
}

} // namespace selfdoc
