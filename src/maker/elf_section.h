// Finds the segment section in a copy of the viewer executable, so that a
// document can be put in without a compiler or a linker.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

namespace selfdoc {

struct SectionPlace {
    std::size_t offset = 0; // file offset of the section's first byte
    std::size_t size = 0;
};

// Looks for the section by name in a 64-bit little-endian ELF file; checks
// that it has the segment's size and signature. False with the reason.
bool find_segment_section(std::span<const std::uint8_t> executable, SectionPlace& place, std::string& error);

} // namespace selfdoc
