// What a packed program carries, read back out of its segment.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "maker/base/result.h"
#include "maker/codec/block_builder.h"

namespace selfdoc {

struct PackedDocument {
    std::string target;              // the target the program is for, as --target names it
    std::vector<std::uint8_t> title; // the 78 title characters
    std::vector<std::uint8_t> text;  // the document text, end-of-file line included
    std::size_t line_count = 0;      // end-of-file line included
    std::size_t block_end = 0;       // the first address behind the line table
    std::size_t block_limit = 0;     // the first address the block may not reach
    std::size_t block_room = 0;      // the bytes the segment holds for a block
};

class SegmentView;

// What a checked view of a segment holds, copied out.
PackedDocument document_of(const SegmentView& view);

// The document of a segment image whose title row and block lie as layout
// says, read through a SegmentView (which says what it checks). The error
// names no file.
Result<PackedDocument> read_segment(std::span<const std::uint8_t> segment, SegmentLayout layout = {});

} // namespace selfdoc
