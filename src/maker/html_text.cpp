#include "maker/html_text.h"

#include "rules/code_page_437.h"
#include "rules/utf8.h"

namespace selfdoc {

std::string html_escaped(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            out.push_back(c);
        }
    }
    return out;
}

std::string html_glyphs(std::span<const std::uint8_t> bytes)
{
    std::string text;
    for (const std::uint8_t byte : bytes) {
        std::uint8_t encoded[utf8_longest];
        const std::size_t length = encode_utf8(screen_glyph(byte), encoded);
        text.append(reinterpret_cast<const char*>(encoded), length);
    }
    return html_escaped(text);
}

} // namespace selfdoc
