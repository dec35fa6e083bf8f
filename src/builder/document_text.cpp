#include "builder/document_text.h"

namespace selfdoc {

DocumentText normalize_document(std::span<const std::uint8_t> input)
{
    DocumentText result;
    if (!input.empty() && input.back() == 0x1A)
        input = input.first(input.size() - 1);
    result.lines.reserve(input.size() + input.size() / 16 + 2);
    std::size_t line_number = 1;
    std::size_t line_start = 0;
    bool line_open = false;
    for (std::size_t i = 0; i < input.size(); ++i) {
        const std::uint8_t byte = input[i];
        if (byte == 0x0D) {
            if (i + 1 < input.size() && input[i + 1] == 0x0A)
                continue; // the LF ends the line
            result.error_line = line_number;
            result.error_column = i - line_start + 1;
            result.error = "a carriage return that does not end the line (CR without LF)";
            return result;
        }
        if (byte == 0x0A) {
            result.lines.push_back(0x0D);
            result.lines.push_back(0x0A);
            ++line_number;
            line_start = i + 1;
            line_open = false;
            continue;
        }
        result.lines.push_back(byte);
        line_open = true;
    }
    if (line_open) {
        result.lines.push_back(0x0D);
        result.lines.push_back(0x0A);
    }
    result.ok = true;
    return result;
}

} // namespace selfdoc
