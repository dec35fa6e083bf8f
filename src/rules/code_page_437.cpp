#include "rules/code_page_437.h"

namespace selfdoc {

namespace {

struct Entry {
    char32_t code_point;
    uint8_t byte;
};

// The table sorted by code point, for the way back. Every code point occurs
// once.
constexpr FixedArray<Entry, 256> by_code_point = [] {
    FixedArray<Entry, 256> entries{};
    for (int byte = 0; byte < 256; ++byte) {
        Entry entry{code_page_437[byte], static_cast<uint8_t>(byte)};
        int at = byte;
        while (at > 0 && entries[at - 1].code_point > entry.code_point) {
            entries[at] = entries[at - 1];
            --at;
        }
        entries[at] = entry;
    }
    return entries;
}();

} // namespace

bool glyph_byte(char32_t code_point, uint8_t& byte)
{
    int low = 0;
    int high = static_cast<int>(by_code_point.size());
    while (low < high) {
        const int middle = (low + high) / 2;
        if (by_code_point[middle].code_point < code_point)
            low = middle + 1;
        else
            high = middle;
    }
    if (low == static_cast<int>(by_code_point.size()) || by_code_point[low].code_point != code_point)
        return false;
    byte = by_code_point[low].byte;
    return true;
}

bool typed_byte(char32_t code_point, uint8_t& byte)
{
    if (code_point >= 0x20 && code_point < 0x7F) {
        byte = static_cast<uint8_t>(code_point);
        return true;
    }
    uint8_t found = 0;
    if (!glyph_byte(code_point, found) || found < 0x80 || found == 0xFF)
        return false;
    byte = found;
    return true;
}

} // namespace selfdoc
