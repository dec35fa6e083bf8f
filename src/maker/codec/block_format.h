// How a document block is stored in a segment image: the six header words
// (three of view state, three that describe the text), their width, and
// the bound each is held to. Both the builder that writes a block and the
// view that reads one back take their places and bounds from here, so a
// wider layout of the same block is one more BlockFormat.
#pragma once

#include <cstddef>
#include <cstdint>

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
    std::size_t word_bytes;      // every header word and line table entry
    std::size_t most_lines;      // line_count is compared as a signed word
    std::size_t most_length;     // document_length, unsigned
    std::size_t stack_reserve;   // bytes kept free at the top of the segment
    std::size_t largest_segment; // the segment a block can have at most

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
    // Whether the segment is as large as its block needs, rather than fixed.
    [[nodiscard]] constexpr bool sized() const { return largest_segment != segment_size; }
    // The first address no block of this format may reach.
    [[nodiscard]] constexpr std::size_t room_limit() const { return limit(largest_segment); }
};

// The block every viewer of one 64 KiB segment reads: 16-bit words, below
// the stack reserve a DOS build needs.
inline constexpr BlockFormat classic_block{2, 0x7FFF, 0xFFFF, stack_reserve, segment_size};
static_assert(classic_block.header_length() == block_header_length);
static_assert(classic_block.limit(segment_size) == block_limit);

// The large layout's block: 32-bit words, in a segment as large as the
// block needs, rounded up to a power of two, of 64 MiB at the most: room
// for some 60 MiB of text, or a million lines of 50 bytes and more. A
// program keeps its stack elsewhere.
inline constexpr std::size_t largest_large_segment = std::size_t{1} << 26;
inline constexpr BlockFormat large_block{4, 0x7FFFFFFF, 0xFFFFFFFF, 0, largest_large_segment};

// The two layouts by name, as --layout and info name them.
enum class BlockLayout : std::uint8_t { classic, large };

[[nodiscard]] constexpr const BlockFormat& format_of(BlockLayout layout)
{
    return layout == BlockLayout::large ? large_block : classic_block;
}
[[nodiscard]] constexpr const char* layout_name(BlockLayout layout)
{
    return layout == BlockLayout::large ? "large" : "classic";
}

// The size of a large segment that holds block_end bytes: the power of two
// at or above it, 64 KiB at the least.
[[nodiscard]] constexpr std::size_t large_segment_size(std::size_t block_end)
{
    std::size_t size = segment_size;
    while (size < block_end)
        size *= 2;
    return size;
}

} // namespace selfdoc
