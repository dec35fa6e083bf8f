#include "maker/web/html_text.h"

#include "maker/base/glyph_text.h"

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
    return html_escaped(cp437_glyphs_to_utf8(bytes));
}

} // namespace selfdoc
