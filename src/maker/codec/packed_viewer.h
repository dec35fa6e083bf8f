// Reading a packed viewer back: its segment, every word of its document
// block checked before anything in it is trusted, and what the block holds.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "maker/codec/block_builder.h"
#include "maker/base/result.h"

namespace selfdoc {

struct PackedDocument {
    std::string target;              // the target the program is for, as --target names it
    std::vector<std::uint8_t> title; // the 78 title characters
    std::vector<std::uint8_t> text;  // the document text, end-of-file line included
    std::size_t line_count = 0;      // end-of-file line included
    std::size_t block_end = 0;       // the first address behind the line table
    std::size_t block_room = 0;      // the bytes the segment holds for a block
};

// The document of a segment image whose title row and block lie as layout
// says, when the block is one mkselfdoc writes: header words that fit
// together, the block inside its room and below the stack reserve, the
// text's lines ended by CR LF and the end-of-file line, and a line table
// that starts each line right after the CR LF of the one before. The error
// names no file.
Result<PackedDocument> read_segment(std::span<const std::uint8_t> segment, SegmentLayout layout = {});

} // namespace selfdoc
