// Finds the segment section in a copy of the viewer executable, so that a
// document can be put in without a compiler or a linker, and checks every
// size and offset of the way there against the file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

#include "maker/base/result.h"
#include "maker/formats/section_place.h"

namespace selfdoc {


// Whether bytes start like an ELF file.
bool is_elf_file(std::span<const std::uint8_t> bytes);

// The machines the Linux viewers are built for, as ELF numbers them.
inline constexpr std::uint16_t elf_machine_x86_64 = 62;
inline constexpr std::uint16_t elf_machine_aarch64 = 183;

// Whether bytes start like a 64-bit little-endian ELF file for machine.
bool is_elf_file_for(std::span<const std::uint8_t> bytes, std::uint16_t machine);

// Looks for the section by name in a 64-bit little-endian ELF file; checks
// that it has the segment's size and signature. The error names no file.
Result<SectionPlace> find_segment_section(std::span<const std::uint8_t> executable);

} // namespace selfdoc
