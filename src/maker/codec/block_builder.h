// Makes a segment image from a document: the signature, the title row and
// the document block with its text, end-of-file line and line table. Used by
// the build for the built-in manual and by mkselfdoc. Host code.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "maker/base/result.h"
#include "maker/codec/block_format.h"
#include "rules/end_of_file_line.h"
#include "state/segment.h"

namespace selfdoc {

using SegmentImage = std::array<std::uint8_t, segment_size>;

// The line that ends every document text, as host code reads it.
inline constexpr std::span<const std::uint8_t> end_of_file_line{end_of_file_line_bytes};

struct BlockSizes {
    std::size_t document_length = 0; // text bytes, end-of-file line included
    std::size_t line_count = 0;      // lines, end-of-file line included
    std::size_t block_bytes = 0;     // header, text and line table
    std::size_t room = 0;            // what the segment holds for a block
};

// Sizes of the block for lines (each ended by CR LF, no end-of-file line),
// with the room a segment of the given layout holds for it.
BlockSizes measure_block(std::span<const std::uint8_t> lines, SegmentLayout layout = {},
                         const BlockFormat& format = classic_block);

// Builds the image into out. lines: the document's lines, each ended by
// CR LF, with no CR or LF anywhere else and no end-of-file line. title: up
// to 78 bytes, padded with blanks. layout: where the title row and the
// block go. A failure (the error names no file) leaves out in no particular state.
Result<Done> build_segment(std::span<const std::uint8_t> lines, std::span<const std::uint8_t> title,
                           SegmentImage& out, SegmentLayout layout = {});

} // namespace selfdoc
