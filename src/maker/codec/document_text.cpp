#include "maker/codec/document_text.h"

#include "rules/markup_tokenizer.h"

namespace selfdoc {

std::span<const std::uint8_t> without_end_of_file_byte(std::span<const std::uint8_t> input)
{
    if (!input.empty() && input.back() == byte_end_of_file)
        return input.first(input.size() - 1);
    return input;
}

Result<std::vector<std::uint8_t>> normalize_document(std::span<const std::uint8_t> input)
{
    std::vector<std::uint8_t> lines;
    lines.reserve(input.size() + input.size() / 16 + 2);
    std::size_t line_number = 1;
    std::size_t line_start = 0;
    bool line_open = false;
    for (std::size_t i = 0; i < input.size(); ++i) {
        const std::uint8_t byte = input[i];
        if (byte == byte_cr) {
            if (i + 1 < input.size() && input[i + 1] == byte_lf)
                continue; // the LF ends the line
            return Error::at_place(line_number, i - line_start + 1,
                                   "a carriage return that does not end the line (CR without LF)");
        }
        if (byte == byte_lf) {
            lines.push_back(byte_cr);
            lines.push_back(byte_lf);
            ++line_number;
            line_start = i + 1;
            line_open = false;
            continue;
        }
        lines.push_back(byte);
        line_open = true;
    }
    if (line_open) {
        lines.push_back(byte_cr);
        lines.push_back(byte_lf);
    }
    return lines;
}

std::vector<std::uint8_t> lines_with_lf(std::span<const std::uint8_t> lines)
{
    std::vector<std::uint8_t> text;
    text.reserve(lines.size());
    for (const std::uint8_t byte : lines) {
        if (byte != byte_cr)
            text.push_back(byte);
    }
    return text;
}

} // namespace selfdoc
