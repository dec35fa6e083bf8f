#include "maker/pipeline/wrapped_text.h"

#include <algorithm>
#include <cassert>

namespace selfdoc {

namespace {

bool is_blank(const Cell& cell)
{
    return cell.glyph == " ";
}

bool is_break(const Cell& cell)
{
    return cell.glyph == forced_break;
}

// The pieces of text between its forced breaks.
std::vector<Cells> paragraphs_of(const Cells& text)
{
    std::vector<Cells> pieces(1);
    for (const Cell& cell : text) {
        if (is_break(cell))
            pieces.emplace_back();
        else
            pieces.back().push_back(cell);
    }
    return pieces;
}

void wrap_piece(const Cells& piece, std::size_t width, std::vector<Cells>& lines)
{
    Cells line;
    std::size_t i = 0;
    while (i < piece.size() && is_blank(piece[i]))
        ++i;
    while (i < piece.size()) {
        std::size_t blanks_end = i;
        while (blanks_end < piece.size() && is_blank(piece[blanks_end]))
            ++blanks_end;
        std::size_t word_end = blanks_end;
        while (word_end < piece.size() && !is_blank(piece[word_end]))
            ++word_end;
        if (word_end == blanks_end)
            break; // trailing blanks
        const std::size_t blanks = line.empty() ? 0 : blanks_end - i;
        const std::size_t word = word_end - blanks_end;
        if (!line.empty() && line.size() + blanks + word > width) {
            lines.push_back(std::move(line));
            line.clear();
        }
        if (!line.empty())
            line.insert(line.end(), piece.begin() + static_cast<std::ptrdiff_t>(i),
                        piece.begin() + static_cast<std::ptrdiff_t>(blanks_end));
        for (std::size_t w = blanks_end; w < word_end; ++w) {
            if (line.size() == width) {
                lines.push_back(std::move(line));
                line.clear();
            }
            line.push_back(piece[w]);
        }
        i = word_end;
    }
    lines.push_back(std::move(line));
}

} // namespace

std::vector<Cells> wrap_cells(const Cells& text, std::size_t width)
{
    assert(width > 0);
    std::vector<Cells> lines;
    for (const Cells& piece : paragraphs_of(text))
        wrap_piece(piece, width, lines);
    return lines;
}

std::size_t longest_line(const Cells& text)
{
    std::size_t longest = 0;
    for (const Cells& piece : paragraphs_of(text))
        longest = std::max(longest, piece.size());
    return longest;
}

std::size_t longest_word(const Cells& text)
{
    std::size_t longest = 0;
    std::size_t word = 0;
    for (const Cell& cell : text) {
        word = is_blank(cell) || is_break(cell) ? 0 : word + 1;
        longest = std::max(longest, word);
    }
    return longest;
}

} // namespace selfdoc
