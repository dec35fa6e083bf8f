#include "console/terminal/glyphs.h"

#include "rules/code_page_437.h"
#include "rules/fixed_array.h"

namespace selfdoc {
namespace {

constexpr FixedArray<Utf8Glyph, 256> utf8_glyphs = [] {
    FixedArray<Utf8Glyph, 256> table{};
    for (unsigned character = 0; character < 256; ++character) {
        Utf8Glyph& glyph = table[character];
        glyph.length =
            static_cast<uint8_t>(encode_utf8(screen_glyph(static_cast<uint8_t>(character)), glyph.bytes));
    }
    return table;
}();

// The bytes whose glyphs Unicode gives the East Asian width "ambiguous",
// one bit each.
constexpr uint32_t ambiguous_bits[8] = {
    0xFF343AE8, 0x00000000, 0x00000000, 0x00000000, 0x00A62526, 0xFFFE39CF, 0xBFFFFFFF, 0x7DCFFFBF,
};

} // namespace

bool glyph_is_ambiguous(uint8_t character)
{
    return ((ambiguous_bits[character / 32] >> (character % 32)) & 1U) != 0;
}

const Utf8Glyph& glyph_utf8(uint8_t character)
{
    return utf8_glyphs[character];
}

void append_glyph(ByteBuffer& out, uint8_t character)
{
    const Utf8Glyph& glyph = utf8_glyphs[character];
    for (uint8_t index = 0; index < glyph.length; ++index)
        out.append_byte(glyph.bytes[index]);
}

} // namespace selfdoc
