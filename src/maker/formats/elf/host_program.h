// Host programs: a copy of the terminal viewer mkselfdoc carries, whose
// segment section holds the document.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "maker/base/result.h"
#include "maker/codec/block_builder.h"
#include "maker/codec/packed_viewer.h"
#include "maker/formats/section_place.h"

namespace selfdoc {

// viewer with the segment at place replaced by image.
std::vector<std::uint8_t> make_host_program(std::span<const std::uint8_t> viewer, SectionPlace place,
                                            const SegmentImage& image);

// The document of a host program, every size on the way checked.
Result<PackedDocument> read_host_program(std::span<const std::uint8_t> program);

} // namespace selfdoc
