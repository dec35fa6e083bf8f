#include "rules/utf8.h"

namespace selfdoc {

namespace {

// The bytes a character with this lead byte takes, and the range its
// second byte must lie in (which rules out overlong forms, surrogates and
// values above U+10FFFF); length 0 for a byte that starts nothing.
struct Lead {
    uint8_t length;
    uint8_t second_low;
    uint8_t second_high;
    uint8_t value_bits;
};

constexpr Lead lead_of(uint8_t byte)
{
    if (byte < 0x80)
        return {1, 0, 0, byte};
    if (byte < 0xC2)
        return {0, 0, 0, 0}; // a continuation byte, or an overlong two-byte lead
    if (byte < 0xE0)
        return {2, 0x80, 0xBF, static_cast<uint8_t>(byte & 0x1F)};
    if (byte == 0xE0)
        return {3, 0xA0, 0xBF, 0};
    if (byte == 0xED)
        return {3, 0x80, 0x9F, 0x0D};
    if (byte < 0xF0)
        return {3, 0x80, 0xBF, static_cast<uint8_t>(byte & 0x0F)};
    if (byte == 0xF0)
        return {4, 0x90, 0xBF, 0};
    if (byte < 0xF4)
        return {4, 0x80, 0xBF, static_cast<uint8_t>(byte & 0x07)};
    if (byte == 0xF4)
        return {4, 0x80, 0x8F, 4};
    return {0, 0, 0, 0};
}

} // namespace

Utf8Decoded decode_utf8(const uint8_t* bytes, size_t size)
{
    const Lead lead = lead_of(bytes[0]);
    if (lead.length == 0)
        return {Utf8Status::invalid, 0, 1};
    auto value = static_cast<char32_t>(lead.value_bits);
    for (uint8_t index = 1; index < lead.length; ++index) {
        if (index >= size)
            return {Utf8Status::incomplete, 0, index};
        const uint8_t next = bytes[index];
        const uint8_t low = index == 1 ? lead.second_low : 0x80;
        const uint8_t high = index == 1 ? lead.second_high : 0xBF;
        if (next < low || next > high)
            return {Utf8Status::invalid, 0, index};
        value = (value << 6) | (next & 0x3FU);
    }
    return {Utf8Status::ok, value, lead.length};
}

} // namespace selfdoc
