// Host programs: a copy of the terminal viewer mkselfdoc carries, whose
// segment section holds the document.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "maker/codec/block_builder.h"
#include "maker/base/result.h"
#include "maker/codec/packed_viewer.h"

namespace selfdoc {

// viewer with its segment replaced by image. The error names no file.
Result<std::vector<std::uint8_t>> make_host_program(std::span<const std::uint8_t> viewer,
                                                    const SegmentImage& image);

// The document of a host program, every size on the way checked.
Result<PackedDocument> read_host_program(std::span<const std::uint8_t> program);

} // namespace selfdoc
