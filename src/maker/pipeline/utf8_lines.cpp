#include "maker/pipeline/utf8_lines.h"

#include <cstdint>

#include "maker/pipeline/nearest_form.h"
#include "rules/utf8.h"

namespace selfdoc {

std::string utf8_text(const TextLines& text)
{
    std::string out;
    for (const std::u32string& line : text.lines) {
        for (const char32_t c : line) {
            std::uint8_t bytes[utf8_longest];
            const std::size_t length = encode_utf8(c, bytes);
            out.append(reinterpret_cast<const char*>(bytes), length);
        }
        out += '\n';
    }
    return out;
}

std::vector<std::u32string> lines_of_utf8(const std::vector<std::string>& lines)
{
    std::vector<std::u32string> decoded;
    decoded.reserve(lines.size());
    for (const std::string& line : lines) {
        std::u32string characters;
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(line.data());
        for (std::size_t i = 0; i < line.size();) {
            const Utf8Decoded d = decode_utf8(bytes + i, line.size() - i);
            if (d.status == Utf8Status::ok) {
                characters += d.code_point;
                i += d.length;
            } else {
                characters += replacement_glyph;
                ++i;
            }
        }
        decoded.push_back(std::move(characters));
    }
    return decoded;
}

} // namespace selfdoc
