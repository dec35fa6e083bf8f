// DOS programs: the DOS viewer's load module that mkselfdoc carries, the
// 64-byte MZ header, and the executable made of both and a document block.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "builder/block_builder.h"
#include "builder/result.h"
#include "state/segment.h"

namespace selfdoc {

inline constexpr std::size_t mz_header_length = 64;
// Where the load module records its layout: the title row's address and
// the document block's, one word each.
inline constexpr Address dos_layout_address = 0x023D;
// The largest DOS program there can be: its block ends at the stack reserve.
inline constexpr std::size_t largest_dos_program = mz_header_length + block_limit - image_address;

using MzHeader = std::array<std::uint8_t, mz_header_length>;

// The header of a program whose load module has load_module_length bytes
// and runs in one 64 KiB segment: no relocations, entry 0x0100 and the
// stack at the top of the segment of the program prefix, and enough memory
// asked for that the whole segment is allocated.
MzHeader mz_header(std::size_t load_module_length);

// The layout a DOS viewer load module records, checked against its size:
// its block must begin right behind it. The error names no file.
Result<SegmentLayout> read_dos_layout(std::span<const std::uint8_t> load_module);

// A DOS executable: the header, the viewer's load module with the title
// row of image, then image's document block. image must have been built
// with the layout the load module records.
std::vector<std::uint8_t> make_dos_program(std::span<const std::uint8_t> load_module, SegmentLayout layout,
                                           const SegmentImage& image);

// Whether bytes start like an MZ executable.
bool is_mz_program(std::span<const std::uint8_t> bytes);

struct LoadedDosProgram {
    std::unique_ptr<SegmentImage> image; // the load module at 0x0100
    SegmentLayout layout;
};

// The segment a DOS executable's load module fills from 0x0100, and its
// layout, when the program is one mkselfdoc writes: its MZ header gives the
// file's size and the one-segment header of mz_header, its layout record
// fits the load module, and its block ends where the file does. The error
// names what does not hold, and no file.
Result<LoadedDosProgram> load_dos_program(std::span<const std::uint8_t> program);

} // namespace selfdoc
