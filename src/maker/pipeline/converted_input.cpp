#include "maker/pipeline/converted_input.h"

#include <cassert>
#include <string>
#include <string_view>

#include "maker/base/glyph_text.h"
#include "maker/pipeline/markdown_layout.h"
#include "maker/pipeline/terminal_text.h"
#include "rules/utf8.h"

namespace selfdoc {

namespace {

bool is_utf8(std::span<const std::uint8_t> input)
{
    for (std::size_t i = 0; i < input.size();) {
        const Utf8Decoded decoded = decode_utf8(input.data() + i, input.size() - i);
        if (decoded.status != Utf8Status::ok)
            return false;
        i += decoded.length;
    }
    return true;
}

std::vector<std::uint8_t> joined(const std::vector<std::string>& lines)
{
    std::vector<std::uint8_t> text;
    for (const std::string& line : lines) {
        text.insert(text.end(), line.begin(), line.end());
        text.push_back('\n');
    }
    return text;
}

} // namespace

ConvertedInput convert_input(std::span<const std::uint8_t> input, InputFormat format, Encoding encoding,
                             Findings& findings)
{
    assert(format != InputFormat::automatic);
    if (format == InputFormat::selfdoc)
        return {std::vector<std::uint8_t>(input.begin(), input.end()), encoding};
    if (format == InputFormat::terminal)
        return {joined(terminal_to_markup(input, findings)), encoding};
    const bool utf8 = encoding == Encoding::utf8 || (encoding == Encoding::automatic && is_utf8(input));
    const std::string text = utf8 ? std::string(input.begin(), input.end()) : cp437_to_utf8(input);
    return {joined(markdown_to_markup(text, findings)), Encoding::utf8};
}

} // namespace selfdoc
