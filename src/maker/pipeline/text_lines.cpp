#include "maker/pipeline/text_lines.h"

namespace selfdoc {

Result<TextLines> split_lines(const std::u32string& text)
{
    TextLines split;
    std::u32string line;
    bool line_open = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == U'\r') {
            if (i + 1 < text.size() && text[i + 1] == U'\n')
                continue; // the LF ends the line
            return Error::at_place(split.lines.size() + 1, line.size() + 1,
                                   "a carriage return that does not end the line (CR without LF)");
        }
        if (c == U'\n') {
            split.lines.push_back(std::move(line));
            line.clear();
            line_open = false;
            continue;
        }
        line.push_back(c);
        line_open = true;
    }
    if (line_open)
        split.lines.push_back(std::move(line));
    return split;
}

} // namespace selfdoc
