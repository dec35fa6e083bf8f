// DOS programs: the DOS viewer's load module that mkselfdoc carries, the
// 64-byte MZ header, and the executable made of both and a document block.
//
// The load module has two parts. The code segment's comes first: CS is the
// load module's first paragraph and the entry its first byte, followed by
// the text that typing the file shows and the layout record. The data
// segment's follows on a later paragraph: the bytes of data addresses from
// 0x0100 on, the title row template last, then the document block. SS, DS
// and ES are that segment, and the whole of it, stack at its top included,
// is allocated. Programs of an older layout held everything in the segment
// of the program prefix; they are still read.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "maker/base/result.h"
#include "maker/codec/block_builder.h"
#include "state/segment.h"

namespace selfdoc {

inline constexpr std::size_t mz_header_length = 64;
inline constexpr std::size_t paragraph_length = 16;
// Where the load module records its layout, in both layouts: the title
// row's address and the document block's, one word each, and in the
// two-segment layout a third word, the paragraph of the load module at
// which the data segment's address 0x0100 lies.
inline constexpr std::size_t dos_layout_offset = 0x013D;
// The end-of-file byte that ends the text typing a program shows, and
// where it lies in the load module.
inline constexpr std::uint8_t end_of_file_byte = 0x1A;
inline constexpr std::size_t type_stub_end_offset = dos_layout_offset - 1;
// The most paragraphs of padding between the code and the data part that
// keep the end-of-file byte out of the header.
inline constexpr std::size_t most_padding_paragraphs = 33;

using MzHeader = std::array<std::uint8_t, mz_header_length>;

// Where the parts of a two-segment load module lie.
struct DosModulePlace {
    std::size_t data_paragraph = 0; // where the data segment's address 0x0100 lies
    std::size_t length = 0;         // bytes in the load module
};

// The header of a two-segment program: no relocations, the entry at the
// load module's first byte, the stack at the top of the data segment, and
// enough memory asked for that the whole data segment is allocated. No
// byte of it is the end-of-file byte, as long as place_dos_module chose
// the place.
MzHeader mz_header(DosModulePlace place);

// The header of a program of the older layout, run in the one segment of
// the program prefix: entry 0x0100 and stack 0xFFFE in that segment.
MzHeader one_segment_mz_header(std::size_t load_module_length);

// Where the data part of data_length bytes (data, title row and block) goes
// behind a code part of code_paragraphs: on the first paragraph from which
// the header holds no end-of-file byte, so that typing the program shows
// the text behind the entry. At most most_padding_paragraphs of padding.
DosModulePlace place_dos_module(std::size_t code_paragraphs, std::size_t data_length);

// The layout a DOS viewer load module records, checked against its size:
// its block must begin right behind it. The error names no file.
Result<SegmentLayout> read_dos_layout(std::span<const std::uint8_t> load_module);

// The largest DOS program mkselfdoc writes with this load module: its
// code, the most padding, and a data part whose block ends at the stack
// reserve.
std::size_t largest_dos_program(std::span<const std::uint8_t> load_module);

// A DOS executable: the header, the viewer's code part, the padding
// place_dos_module asks for, its data part with the title row of image,
// then image's document block. image must have been built with the layout
// the load module records.
std::vector<std::uint8_t> make_dos_program(std::span<const std::uint8_t> load_module, SegmentLayout layout,
                                           const SegmentImage& image);

// Whether bytes start like an MZ executable.
bool is_mz_program(std::span<const std::uint8_t> bytes);

struct LoadedDosProgram {
    std::unique_ptr<SegmentImage> image; // the data segment from 0x0100
    SegmentLayout layout;
};

// The data segment a DOS executable's load module fills from 0x0100, and
// its layout, in either layout, when the program is one mkselfdoc writes:
// its MZ header gives the file's size and the header mz_header (or
// one_segment_mz_header) gives, its layout record fits, and its block ends
// where the file does. The error names what does not hold, and no file.
Result<LoadedDosProgram> load_dos_program(std::span<const std::uint8_t> program);

} // namespace selfdoc
