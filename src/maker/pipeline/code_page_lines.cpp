#include "maker/pipeline/code_page_lines.h"

#include <cassert>

#include "rules/code_page_437.h"
#include "rules/markup_tokenizer.h"

namespace selfdoc {

std::vector<std::uint8_t> code_page_lines(const TextLines& text)
{
    std::vector<std::uint8_t> bytes;
    for (const std::u32string& line : text.lines) {
        for (const char32_t c : line) {
            std::uint8_t byte = 0;
            if (c < 0x20 || c == 0x7F) {
                byte = static_cast<std::uint8_t>(c);
            } else {
                [[maybe_unused]] const bool shown = glyph_byte(c, byte);
                assert(shown && byte != byte_cr && byte != byte_lf);
            }
            bytes.push_back(byte);
            if (byte == byte_tilde && !text.markup)
                bytes.push_back(byte_tilde);
        }
        bytes.push_back(byte_cr);
        bytes.push_back(byte_lf);
    }
    return bytes;
}

} // namespace selfdoc
