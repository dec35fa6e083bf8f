// Finds the segment section in a copy of the viewer executable, so that a
// document can be put in without a compiler or a linker, and checks every
// size and offset of the way there against the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "builder/result.h"

namespace selfdoc {

struct SectionPlace {
    std::size_t offset = 0; // file offset of the section's first byte
    std::size_t size = 0;
};

// Whether bytes start like an ELF file.
bool is_elf_file(std::span<const std::uint8_t> bytes);

// Looks for the section by name in a 64-bit little-endian ELF file; checks
// that it has the segment's size and signature. The error names no file.
Result<SectionPlace> find_segment_section(std::span<const std::uint8_t> executable);

} // namespace selfdoc
