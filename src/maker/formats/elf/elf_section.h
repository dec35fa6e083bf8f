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

// The segment of a 64-bit little-endian ELF program as the program itself
// reads it: the document section found by name, at the address its code
// uses, which a loaded segment must map from the file at the offset the
// section table gives; every table in the file, every loaded segment inside
// it, the entry point in mapped code, the segment's size and signature.
// The error names no file.
Result<SectionPlace> find_segment_section(std::span<const std::uint8_t> executable);

} // namespace selfdoc
