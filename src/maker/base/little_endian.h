// Words of any width in the bytes of a file, least significant byte first,
// as the MZ and PE headers and the segment store them. The bytes at offset
// must lie inside the span.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>

namespace selfdoc {

// The width bytes from offset as one number (width 1 to 8).
inline std::uint64_t read_le(std::span<const std::uint8_t> bytes, std::size_t offset, std::size_t width)
{
    assert(width >= 1 && width <= 8 && offset <= bytes.size() && bytes.size() - offset >= width);
    std::uint64_t value = 0;
    for (std::size_t i = width; i-- > 0;)
        value = value << 8 | bytes[offset + i];
    return value;
}

// The low width bytes of value (width 1 to 8).
inline void write_le(std::span<std::uint8_t> bytes, std::size_t offset, std::size_t width,
                     std::uint64_t value)
{
    assert(width >= 1 && width <= 8 && offset <= bytes.size() && bytes.size() - offset >= width);
    for (std::size_t i = 0; i < width; ++i, value >>= 8)
        bytes[offset + i] = static_cast<std::uint8_t>(value & 0xFF);
}

inline std::uint16_t word_at(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    return static_cast<std::uint16_t>(read_le(bytes, offset, 2));
}

inline std::uint32_t dword_at(std::span<const std::uint8_t> bytes, std::size_t offset)
{
    return static_cast<std::uint32_t>(read_le(bytes, offset, 4));
}

// The low 16 bits of value.
inline void put_word(std::span<std::uint8_t> bytes, std::size_t offset, std::size_t value)
{
    write_le(bytes, offset, 2, value);
}

inline void put_dword(std::span<std::uint8_t> bytes, std::size_t offset, std::uint32_t value)
{
    write_le(bytes, offset, 4, value);
}

} // namespace selfdoc
