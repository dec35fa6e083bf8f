// How a document block is stored in a segment image: the six header words
// (three of view state, three that describe the text), their width, and
// the bound each is held to. Both the builder that writes a block and the
// view that reads one back take their places and bounds from here, so a
// wider layout of the same block is one more BlockFormat.
#pragma once

#include <cstddef>

#include "state/segment.h"

namespace selfdoc {

enum class HeaderWord : std::size_t {
    top_line,
    column_offset,
    draw_row,
    document_length,
    line_count,
    line_table_address,
};
inline constexpr std::size_t header_word_count = 6;

struct BlockFormat {
    std::size_t word_bytes;    // every header word and line table entry
    std::size_t most_lines;    // line_count is compared as a signed word
    std::size_t most_length;   // document_length, unsigned
    std::size_t stack_reserve; // bytes kept free at the top of the segment

    [[nodiscard]] constexpr std::size_t offset_of(HeaderWord word) const
    {
        return static_cast<std::size_t>(word) * word_bytes;
    }
    [[nodiscard]] constexpr std::size_t header_length() const { return header_word_count * word_bytes; }
    // The first address a block may not reach in a segment of segment_bytes.
    [[nodiscard]] constexpr std::size_t limit(std::size_t segment_bytes) const
    {
        return segment_bytes - stack_reserve;
    }
};

// The block every viewer of one 64 KiB segment reads: 16-bit words, below
// the stack reserve a DOS build needs.
inline constexpr BlockFormat classic_block{2, 0x7FFF, 0xFFFF, stack_reserve};
static_assert(classic_block.header_length() == block_header_length);
static_assert(classic_block.limit(segment_size) == block_limit);

} // namespace selfdoc
