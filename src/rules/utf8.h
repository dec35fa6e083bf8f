// UTF-8, the one encoder and decoder: terminal output and input, documents
// and titles, unpacked text. Overlong forms, surrogates and values above
// U+10FFFF are not UTF-8.
#pragma once

#include <stddef.h>
#include <stdint.h>

namespace selfdoc {

inline constexpr size_t utf8_longest = 4;

// Writes the code point's bytes at out (room for utf8_longest); returns
// their number. code_point must be a Unicode scalar value.
constexpr size_t encode_utf8(char32_t code_point, uint8_t* out)
{
    const auto value = static_cast<uint32_t>(code_point);
    if (value < 0x80) {
        out[0] = static_cast<uint8_t>(value);
        return 1;
    }
    if (value < 0x800) {
        out[0] = static_cast<uint8_t>(0xC0 | (value >> 6));
        out[1] = static_cast<uint8_t>(0x80 | (value & 0x3F));
        return 2;
    }
    if (value < 0x10000) {
        out[0] = static_cast<uint8_t>(0xE0 | (value >> 12));
        out[1] = static_cast<uint8_t>(0x80 | ((value >> 6) & 0x3F));
        out[2] = static_cast<uint8_t>(0x80 | (value & 0x3F));
        return 3;
    }
    out[0] = static_cast<uint8_t>(0xF0 | (value >> 18));
    out[1] = static_cast<uint8_t>(0x80 | ((value >> 12) & 0x3F));
    out[2] = static_cast<uint8_t>(0x80 | ((value >> 6) & 0x3F));
    out[3] = static_cast<uint8_t>(0x80 | (value & 0x3F));
    return 4;
}

enum class Utf8Status : uint8_t {
    ok,         // code_point holds the character, length its bytes
    invalid,    // not UTF-8: length bytes are to be passed over (at least 1)
    incomplete, // a valid start; more bytes are needed to finish it
};

struct Utf8Decoded {
    Utf8Status status = Utf8Status::invalid;
    char32_t code_point = 0;
    uint8_t length = 0;
};

// Decodes the character at the front of bytes (size of them, at least 1).
[[nodiscard]] Utf8Decoded decode_utf8(const uint8_t* bytes, size_t size);

} // namespace selfdoc
