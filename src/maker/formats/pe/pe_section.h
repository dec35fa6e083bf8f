// The document section of a Windows program (a PE32+ file for x86-64):
// found by name in the section table and checked, with every header on the
// way, before anything in it is trusted; and the optional header's
// checksum, which a program mkselfdoc writes always carries right.
#pragma once

#include "maker/base/result.h"
#include "maker/formats/section_place.h"
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace selfdoc {

// Where a Windows viewer keeps what mkselfdoc reads and writes.
struct PeSegment {
    SectionPlace section;            // the segment image
    std::size_t checksum_offset = 0; // the optional header's CheckSum word
    // A large layout's: where SizeOfImage is, the alignments, and whether
    // the segment's section is the last in the file and in memory.
    std::size_t image_size_offset = 0;
    std::uint32_t section_alignment = 0;
    std::uint32_t file_alignment = 0;
    bool last = false;
};

// Whether bytes claim to be a PE file: an MZ header with a pointer to a
// new header (e_lfanew). The DOS programs mkselfdoc writes leave it 0.
bool claims_pe_program(std::span<const std::uint8_t> bytes);

// The document section of a Windows viewer, every header checked on the
// way: the machine, the optional header, the section table, the section's
// size, place and kind, the checksum (zero, or right) and the segment's
// signature. The error names no file.
Result<PeSegment> find_pe_segment(std::span<const std::uint8_t> program);

// The checksum of a PE file whose CheckSum word lies at checksum_offset:
// the file's 16-bit words added with their carries folded back, that word
// taken as zero, and the file's length added.
std::uint32_t pe_checksum(std::span<const std::uint8_t> program, std::size_t checksum_offset);

// A copy of a large layout's viewer, whose segment section is its last,
// with image as its segment: the section's bytes the image (padded to the
// file alignment), segment_bytes of it in memory, the image's size and
// the checksum made right.
std::vector<std::uint8_t> make_large_pe_program(std::span<const std::uint8_t> carried, const PeSegment& place,
                                                std::span<const std::uint8_t> image,
                                                std::size_t segment_bytes);

} // namespace selfdoc
