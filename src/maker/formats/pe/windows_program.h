// Windows programs: a copy of the Windows viewer mkselfdoc carries with a
// document's segment image in its document section and the checksum made
// right again, and the document read back out of one.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "maker/base/result.h"
#include "maker/codec/block_builder.h"
#include "maker/codec/packed_viewer.h"
#include "maker/formats/pe/pe_section.h"

namespace selfdoc {

// The Windows program that shows image: carried (the Windows viewer, its
// document section at place) with its segment replaced and the checksum
// made right again.
std::vector<std::uint8_t> make_windows_program(std::span<const std::uint8_t> carried, const PeSegment& place,
                                               const SegmentImage& image);

// The document a Windows program carries, checked before it is trusted.
Result<PackedDocument> read_windows_program(std::span<const std::uint8_t> program);

} // namespace selfdoc
