#include "maker/base/glyph_text.h"

#include <algorithm>

#include "rules/code_page_437.h"
#include "rules/markup_tokenizer.h"
#include "rules/utf8.h"

namespace selfdoc {

namespace {

void append_glyph(std::string& out, char32_t value)
{
    std::uint8_t bytes[utf8_longest];
    const std::size_t length = encode_utf8(value, bytes);
    out.append(reinterpret_cast<const char*>(bytes), length);
}

} // namespace

std::string cp437_glyphs_to_utf8(std::span<const std::uint8_t> bytes)
{
    std::string out;
    out.reserve(bytes.size() * 3);
    for (const std::uint8_t byte : bytes)
        append_glyph(out, screen_glyph(byte));
    return out;
}

std::string shown_title(std::span<const std::uint8_t> row)
{
    std::string title = cp437_glyphs_to_utf8(row);
    title.erase(title.find_last_not_of(' ') + 1);
    title.erase(0, std::min(title.find_first_not_of(' '), title.size()));
    return title;
}

std::string cp437_to_utf8(std::span<const std::uint8_t> bytes)
{
    std::string out;
    out.reserve(bytes.size() * 2);
    for (const std::uint8_t byte : bytes) {
        if (byte == byte_lf || byte == byte_cr)
            out.push_back(static_cast<char>(byte));
        else
            append_glyph(out, code_page_437[byte]);
    }
    return out;
}

} // namespace selfdoc
