#include "maker/pipeline/markup_line.h"

#include "rules/markup_tokenizer.h"
#include "rules/pc_colours.h"
#include "rules/utf8.h"

namespace selfdoc {

namespace {

void put_colour_code(std::string& out, std::uint8_t attribute)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    out += '~';
    out += digits[background_of(attribute)];
    out += digits[foreground_of(attribute)];
}

bool is_blank(const Cell& cell)
{
    return cell.glyph == " ";
}

} // namespace

std::size_t character_length(std::string_view text, std::size_t index)
{
    const Utf8Decoded decoded =
        decode_utf8(reinterpret_cast<const std::uint8_t*>(text.data()) + index, text.size() - index);
    return decoded.status == Utf8Status::ok ? decoded.length : 1;
}

Cells cells_of(std::string_view text, std::uint8_t attribute)
{
    Cells cells;
    for (std::size_t i = 0; i < text.size();) {
        const std::size_t length = character_length(text, i);
        cells.push_back({std::string(text.substr(i, length)), attribute});
        i += length;
    }
    return cells;
}

void open_on_paper(std::vector<std::string>& lines, std::uint8_t paper)
{
    constexpr std::uint8_t viewer_start_colour = 0x07;
    if (lines.empty())
        return;
    const std::string& first = lines.front();
    // The window's blank cells show only the background of the colour.
    const bool opens_on_paper_background =
        first.size() >= 3 && first[0] == '~' && is_hex_digit(static_cast<std::uint8_t>(first[1])) &&
        hex_value(static_cast<std::uint8_t>(first[1])) == background_of(paper);
    if (opens_on_paper_background)
        return;
    std::string code;
    put_colour_code(code, paper);
    if (!first.starts_with("~#"))
        lines.front().insert(0, code);
    else if (background_of(paper) != background_of(viewer_start_colour))
        lines.insert(lines.begin(), code);
}

std::string markup_line(const Cells& cells, std::uint8_t paper, std::optional<char> mark)
{
    std::size_t end = cells.size();
    while (end > 0 && is_blank(cells[end - 1]) &&
           background_of(cells[end - 1].attribute) == background_of(paper))
        --end;
    std::string out;
    if (mark) {
        out += "~#";
        out += *mark;
    }
    if (end == 0)
        return out;
    // Blanks before the first glyph take the glyph's colour where it shows the same.
    std::uint8_t current = cells[0].attribute;
    for (std::size_t i = 0; i < end; ++i) {
        if (background_of(cells[i].attribute) != background_of(current))
            break;
        if (!is_blank(cells[i])) {
            current = cells[i].attribute;
            break;
        }
    }
    put_colour_code(out, current);
    for (std::size_t i = 0; i < end; ++i) {
        const Cell& cell = cells[i];
        // A blank shows only its background.
        const bool shows_same = cell.attribute == current ||
                                (is_blank(cell) && background_of(cell.attribute) == background_of(current));
        if (!shows_same) {
            current = cell.attribute;
            put_colour_code(out, current);
        }
        out += cell.glyph == "~" ? std::string("~~") : cell.glyph;
    }
    if (current != paper)
        put_colour_code(out, paper);
    return out;
}

} // namespace selfdoc
