#include "maker/pipeline/control_characters.h"

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "maker/base/glyph_text.h"
#include "maker/pipeline/text_columns.h"

namespace selfdoc {

namespace {

std::string kind_of(char32_t c)
{
    switch (c) {
    case 0x07:
        return "bell";
    case 0x08:
        return "backspace";
    case 0x0B:
        return "vertical tab";
    case 0x0C:
        return "form feed";
    case 0x1B:
        return "escape";
    case 0x7F:
        return "delete";
    default:
        return "control character";
    }
}

struct Seen {
    std::size_t line = 0;
    std::size_t column = 0;
    std::size_t count = 0;
};

std::string message(char32_t c, const Seen& seen)
{
    char code[8];
    std::snprintf(code, sizeof code, "0x%02X", static_cast<unsigned>(c));
    const auto byte = static_cast<std::uint8_t>(c);
    std::string text = kind_of(c) + " (" + code + ") shows as its glyph " + cp437_glyphs_to_utf8({&byte, 1});
    if (c == 0x1B)
        text += ": terminal sequences are not read";
    if (c == 0x08)
        text += ": nothing is struck over";
    if (c == 0x0C)
        text += ": no new page starts";
    return text +
           (seen.count == 1 ? " (once)" : " (" + std::to_string(seen.count) + " times, the first here)");
}

// The line with its tabs out to the stops, columns counted as drawn.
std::u32string expanded(const std::u32string& line, bool markup, std::size_t tab_width)
{
    std::u32string out;
    std::size_t column = 0;
    for (const LineToken& token : line_tokens(line, markup)) {
        if (line[token.begin] == U'\t') {
            const std::size_t stop = (column / tab_width + 1) * tab_width;
            out.append(stop - column, U' ');
            column = stop;
            continue;
        }
        out.append(line, token.begin, token.length);
        column += token.columns;
    }
    return out;
}

} // namespace

void expand_control_characters(TextLines& text, std::optional<std::size_t> tab_width, Findings& findings)
{
    std::map<char32_t, Seen> seen;
    for (std::size_t number = 0; number < text.lines.size(); ++number) {
        std::u32string& line = text.lines[number];
        bool tabs = false;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char32_t c = line[i];
            if (c == U'\t')
                tabs = true;
            if (c == 0 || c == U'\t' || (c >= 0x20 && c != 0x7F))
                continue;
            Seen& kind = seen[c];
            if (kind.count++ == 0) {
                kind.line = number + 1;
                kind.column = i + 1;
            }
        }
        if (tabs && tab_width)
            line = expanded(line, text.markup, *tab_width);
    }
    std::vector<std::pair<char32_t, Seen>> order(seen.begin(), seen.end());
    std::sort(order.begin(), order.end(), [](const auto& a, const auto& b) {
        return std::tie(a.second.line, a.second.column) < std::tie(b.second.line, b.second.column);
    });
    for (const auto& [c, kind] : order)
        findings.add({kind.line, kind.column, message(c, kind)});
}

} // namespace selfdoc
