#include "console/terminal/glyphs.h"

#include "rules/code_page_437.h"
#include "rules/utf8.h"

namespace selfdoc {
namespace {

struct Utf8Glyph {
    std::uint8_t bytes[utf8_longest] = {};
    std::uint8_t length = 0;
};

constexpr FixedArray<Utf8Glyph, 256> utf8_glyphs = [] {
    FixedArray<Utf8Glyph, 256> table{};
    for (unsigned character = 0; character < 256; ++character) {
        Utf8Glyph& glyph = table[character];
        glyph.length = static_cast<std::uint8_t>(
            encode_utf8(screen_glyph(static_cast<std::uint8_t>(character)), glyph.bytes));
    }
    return table;
}();

} // namespace

std::string_view glyph_utf8(std::uint8_t character)
{
    const Utf8Glyph& glyph = utf8_glyphs[character];
    return {reinterpret_cast<const char*>(glyph.bytes), glyph.length};
}

} // namespace selfdoc
