// A read-only view of a stored segment image: its title row and its
// document block, every header word, the text and the line table checked
// once against the block's format before anything in it is trusted.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "maker/base/result.h"
#include "maker/codec/block_format.h"
#include "state/segment.h"

namespace selfdoc {

class SegmentView {
public:
    // The block of segment as layout places it, when it is one the builder
    // writes: view words 0, the descriptive words within their bounds and
    // fitting together, the block inside its room, the text's lines ended
    // by CR LF and the end-of-file line, and a line table that starts each
    // line right after the CR LF of the one before. The error names no file.
    static Result<SegmentView> read(std::span<const std::uint8_t> segment, SegmentLayout layout = {},
                                    const BlockFormat& format = classic_block);

    [[nodiscard]] SegmentLayout layout() const { return m_layout; }
    // The 78 title characters.
    [[nodiscard]] std::span<const std::uint8_t> title() const;
    // The document text, end-of-file line included.
    [[nodiscard]] std::span<const std::uint8_t> text() const;
    // Lines, end-of-file line included.
    [[nodiscard]] std::size_t line_count() const { return m_line_count; }
    // The address of the first byte of line index.
    [[nodiscard]] std::size_t line_start(std::size_t index) const;
    // The first address behind the line table.
    [[nodiscard]] std::size_t block_end() const;
    // The first address the block may not reach.
    [[nodiscard]] std::size_t block_limit() const { return m_format.limit(m_segment.size()); }
    // The bytes the segment holds for a block.
    [[nodiscard]] std::size_t block_room() const { return block_limit() - m_layout.block; }
    // The block from its header to the end of its line table.
    [[nodiscard]] std::span<const std::uint8_t> block() const;

private:
    SegmentView(std::span<const std::uint8_t> segment, SegmentLayout layout, const BlockFormat& format)
        : m_segment(segment), m_layout(layout), m_format(format),
          m_text(layout.block + format.header_length())
    {
    }

    [[nodiscard]] std::size_t header_word(HeaderWord word) const;
    [[nodiscard]] Result<Done> check_layout() const;
    [[nodiscard]] Result<Done> check_header();
    [[nodiscard]] Result<Done> check_text() const;
    [[nodiscard]] Result<Done> check_line_table() const;

    std::span<const std::uint8_t> m_segment;
    SegmentLayout m_layout;
    BlockFormat m_format;
    std::size_t m_text; // the text's first address
    std::size_t m_length = 0;
    std::size_t m_line_count = 0;
    std::size_t m_table = 0;
};

} // namespace selfdoc
