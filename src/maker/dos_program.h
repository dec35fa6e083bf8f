// DOS programs: the DOS viewer's load module that mkselfdoc carries, the
// 64-byte MZ header, and the executable made of both and a document block.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "builder/block_builder.h"
#include "state/segment.h"

namespace selfdoc {

inline constexpr std::size_t mz_header_length = 64;
// Where the load module records its layout: the title row's address and
// the document block's, one word each.
inline constexpr Address dos_layout_address = 0x023D;

using MzHeader = std::array<std::uint8_t, mz_header_length>;

// The header of a program whose load module has load_module_length bytes
// and runs in one 64 KiB segment: no relocations, entry 0x0100 and the
// stack at the top of the segment of the program prefix, and enough memory
// asked for that the whole segment is allocated.
MzHeader mz_header(std::size_t load_module_length);

// The layout a DOS viewer load module records, checked against its size:
// its block must begin right behind it. False with the reason.
bool read_dos_layout(std::span<const std::uint8_t> load_module, SegmentLayout& layout, std::string& reason);

// A DOS executable: the header, the viewer's load module with the title
// row of image, then image's document block. image must have been built
// with the layout the load module records.
std::vector<std::uint8_t> make_dos_program(std::span<const std::uint8_t> load_module, SegmentLayout layout,
                                           const SegmentImage& image);

// Whether bytes start like an MZ executable.
bool is_mz_program(std::span<const std::uint8_t> bytes);

// The segment a DOS executable's load module fills from 0x0100, and its
// layout. False with the reason.
bool load_dos_program(std::span<const std::uint8_t> program, SegmentImage& image, SegmentLayout& layout,
                      std::string& reason);

} // namespace selfdoc
