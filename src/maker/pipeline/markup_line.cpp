#include "maker/pipeline/markup_line.h"

#include "rules/pc_colours.h"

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
    const auto lead = static_cast<unsigned char>(text[index]);
    std::size_t length = 1;
    if (lead >= 0xC2 && lead <= 0xDF)
        length = 2;
    else if (lead >= 0xE0 && lead <= 0xEF)
        length = 3;
    else if (lead >= 0xF0 && lead <= 0xF4)
        length = 4;
    if (length == 1 || index + length > text.size())
        return 1;
    for (std::size_t i = 1; i < length; ++i)
        if ((static_cast<unsigned char>(text[index + i]) & 0xC0) != 0x80)
            return 1;
    return length;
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

std::string markup_line(const Cells& cells, std::uint8_t paper, std::optional<char> mark)
{
    std::size_t end = cells.size();
    while (end > 0 && is_blank(cells[end - 1]) && background_of(cells[end - 1].attribute) == background_of(paper))
        --end;
    std::string out;
    if (mark) {
        out += "~#";
        out += *mark;
    }
    if (end == 0)
        return out;
    std::uint8_t current = cells[0].attribute;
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
