#include "console/terminal/glyphs.h"

#include "rules/code_page_437.h"

#include <array>

namespace selfdoc {
namespace {

struct Utf8Glyph {
    std::array<char, 4> bytes{};
    std::uint8_t length = 0;
};

constexpr Utf8Glyph encode_utf8(char32_t code_point)
{
    Utf8Glyph glyph;
    auto put = [&glyph](unsigned value) { glyph.bytes.at(glyph.length++) = static_cast<char>(value); };
    if (code_point < 0x80) {
        put(code_point);
    } else if (code_point < 0x800) {
        put(0xC0U | (code_point >> 6U));
        put(0x80U | (code_point & 0x3FU));
    } else {
        put(0xE0U | (code_point >> 12U));
        put(0x80U | ((code_point >> 6U) & 0x3FU));
        put(0x80U | (code_point & 0x3FU));
    }
    return glyph;
}

// 0x00 and 0xFF show blank on the PC.
constexpr char32_t code_point_of(unsigned character)
{
    if (character == 0x00 || character == 0xFF)
        return U' ';
    return code_page_437.at(character);
}

constexpr std::array<Utf8Glyph, 256> make_utf8_table()
{
    std::array<Utf8Glyph, 256> table{};
    for (unsigned character = 0; character < table.size(); ++character)
        table.at(character) = encode_utf8(code_point_of(character));
    return table;
}

constexpr std::array<Utf8Glyph, 256> utf8_table = make_utf8_table();

} // namespace

char32_t glyph_code_point(std::uint8_t character)
{
    return code_point_of(character);
}

std::string_view glyph_utf8(std::uint8_t character)
{
    const Utf8Glyph& glyph = utf8_table.at(character);
    return {glyph.bytes.data(), glyph.length};
}

bool glyph_is_blank(std::uint8_t character)
{
    return code_point_of(character) == U' ';
}

std::optional<std::uint8_t> cp437_from_code_point(char32_t code_point)
{
    if (code_point >= 0x20 && code_point < 0x7F)
        return static_cast<std::uint8_t>(code_point);
    // Bytes 0x01-0x1F stand for control characters when typed, so only the
    // upper half is looked up.
    for (unsigned character = 0x80; character < 0xFF; ++character) {
        if (code_point_of(character) == code_point)
            return static_cast<std::uint8_t>(character);
    }
    return std::nullopt;
}

} // namespace selfdoc
