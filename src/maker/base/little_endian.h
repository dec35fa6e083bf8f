// Words and double words in the bytes of a file, least significant byte
// first, as the MZ and PE headers and the segment store them. The bytes
// at offset must lie inside the span.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

namespace selfdoc {

inline std::uint16_t word_at(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    return static_cast<std::uint16_t>(bytes[offset] | (bytes[offset + 1] << 8));
}

inline std::uint32_t dword_at(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    return static_cast<std::uint32_t>(word_at(bytes, offset)) |
           (static_cast<std::uint32_t>(word_at(bytes, offset + 2)) << 16);
}

// The low 16 bits of value.
inline void put_word(std::span<std::uint8_t> bytes, std::size_t offset, std::size_t value)
{
    bytes[offset] = static_cast<std::uint8_t>(value & 0xFF);
    bytes[offset + 1] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
}

inline void put_dword(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t value)
{
    put_word(bytes, offset, value & 0xFFFF);
    put_word(bytes, offset + 2, value >> 16);
}

} // namespace selfdoc
