// Reading a packed viewer back: its segment, checked before anything in it
// is trusted, and what the segment holds.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "builder/block_builder.h"

namespace selfdoc {

struct PackedDocument {
    bool ok = false;
    std::string reason;
    std::vector<std::uint8_t> title; // the 78 title characters
    std::vector<std::uint8_t> text;  // the document text, end-of-file line included
    std::size_t line_count = 0;      // end-of-file line included
    std::size_t block_end = 0;       // the first address behind the line table
    std::size_t block_room = 0;      // the bytes the segment holds for a block
};

// Reads the document out of a viewer executable's bytes (the host viewer's
// or a DOS program's) or out of an HTML document's.
PackedDocument read_packed_viewer(std::span<const std::uint8_t> executable);

// The same from a segment image whose title row and block lie as layout says.
PackedDocument read_segment(std::span<const std::uint8_t> segment, SegmentLayout layout = {});

} // namespace selfdoc
