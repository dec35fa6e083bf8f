// Terminal output and Markdown laid out as markup: whatever the bytes, every
// line the maker lays out holds no line end, opens with its own colour code
// (after a jump mark, which stands at its first byte alone), and leaves the
// page's colour in force, and Markdown comes out as UTF-8.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "maker/pipeline/markdown_layout.h"
#include "maker/pipeline/markdown_theme.h"
#include "maker/pipeline/terminal_text.h"
#include "rules/markup_tokenizer.h"
#include "rules/utf8.h"

namespace selfdoc::fuzz {
namespace {

bool is_utf8(std::string_view text)
{
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(text.data());
    for (std::size_t i = 0; i < text.size();) {
        const Utf8Decoded decoded = decode_utf8(bytes + i, text.size() - i);
        if (decoded.status != Utf8Status::ok)
            return false;
        i += decoded.length;
    }
    return true;
}

void check_line(const std::string& line, std::uint8_t paper)
{
    check(line.find_first_of("\r\n") == std::string::npos, "a line end inside a laid-out line");
    const auto at = [&](std::size_t i) {
        return i < line.size() ? static_cast<std::uint8_t>(line[i]) : byte_cr;
    };
    std::size_t i = 0;
    std::uint8_t attribute = 0xFF;
    bool glyph_before_colour = false;
    while (i < line.size()) {
        const MarkupToken token = draw_token(at(i), at(i + 1), at(i + 2));
        if (token.kind == MarkupKind::jump_mark)
            check(i == 0, "a jump mark not at its line's first byte");
        if (token.kind == MarkupKind::colour_code)
            attribute = token.value;
        if ((token.kind == MarkupKind::glyph || token.kind == MarkupKind::hidden_tilde) && attribute == 0xFF)
            glyph_before_colour = true;
        i += token.length;
    }
    check(!glyph_before_colour, "a glyph before the line's own colour code");
    check(attribute == 0xFF || attribute == paper, "a line that leaves another colour than the page's");
}

} // namespace
} // namespace selfdoc::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace selfdoc;
    const std::span<const std::uint8_t> input(data, size);
    Findings findings;
    for (const std::string& line : terminal_to_markup(input, findings))
        fuzz::check_line(line, terminal_theme.paper);
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Findings markdown_findings;
    for (const std::string& line : markdown_to_markup(text, markdown_findings)) {
        fuzz::check_line(line, markdown_theme.paper);
        fuzz::check(fuzz::is_utf8(line), "Markdown laid out as what is not UTF-8");
    }
    return 0;
}
