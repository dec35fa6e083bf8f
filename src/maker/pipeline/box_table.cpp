#include "maker/pipeline/box_table.h"

#include <algorithm>
#include <numeric>

#include "maker/pipeline/wrapped_text.h"

namespace selfdoc {

namespace {

// The glyphs of one horizontal rule: left end, line, crossing, right end.
struct Rule {
    const char* left;
    const char* line;
    const char* cross;
    const char* right;
};

constexpr Rule top_rule{"┌", "─", "┬", "┐"};
constexpr Rule head_rule{"╞", "═", "╪", "╡"};
constexpr Rule row_rule{"├", "─", "┼", "┤"};
constexpr Rule bottom_rule{"└", "─", "┴", "┘"};
constexpr const char* side = "│";

std::size_t column_count(const BoxTable& table)
{
    std::size_t count = 0;
    for (const auto& row : table.rows)
        count = std::max(count, row.size());
    return count;
}

// Every column as wide as its widest cell, then the widest narrowed by one
// until the table fits or every column is one character wide.
std::vector<std::size_t> column_widths(const BoxTable& table, std::size_t columns, std::size_t width)
{
    std::vector<std::size_t> widths(columns, 1);
    for (const auto& row : table.rows)
        for (std::size_t c = 0; c < row.size(); ++c)
            widths[c] = std::max(widths[c], longest_line(row[c]));
    // "│ " before every column, " " after it, and the last "│".
    const std::size_t frame = 3 * columns + 1;
    const std::size_t room = width > frame ? width - frame : 0;
    std::size_t total = std::accumulate(widths.begin(), widths.end(), std::size_t{0});
    while (total > room) {
        const auto widest = std::max_element(widths.begin(), widths.end());
        if (*widest <= 1)
            break;
        --*widest;
        --total;
    }
    return widths;
}

Cells rule_line(const Rule& rule, const std::vector<std::size_t>& widths, std::uint8_t colour)
{
    Cells line;
    line.push_back({rule.left, colour});
    for (std::size_t c = 0; c < widths.size(); ++c) {
        if (c > 0)
            line.push_back({rule.cross, colour});
        for (std::size_t i = 0; i < widths[c] + 2; ++i)
            line.push_back({rule.line, colour});
    }
    line.push_back({rule.right, colour});
    return line;
}

void pad(Cells& line, std::size_t count, std::uint8_t colour)
{
    line.insert(line.end(), count, Cell{" ", colour});
}

// One row of the table: its cells wrapped, side by side.
std::vector<Cells> row_lines(const std::vector<Cells>& row, const BoxTable& table,
                             const std::vector<std::size_t>& widths, std::uint8_t border)
{
    std::vector<std::vector<Cells>> wrapped;
    std::size_t height = 1;
    for (std::size_t c = 0; c < widths.size(); ++c) {
        wrapped.push_back(c < row.size() ? wrap_cells(row[c], widths[c]) : std::vector<Cells>{Cells{}});
        height = std::max(height, wrapped.back().size());
    }
    std::vector<Cells> lines;
    for (std::size_t l = 0; l < height; ++l) {
        Cells line;
        for (std::size_t c = 0; c < widths.size(); ++c) {
            line.push_back({side, border});
            const Cells text = l < wrapped[c].size() ? wrapped[c][l] : Cells{};
            const std::size_t spare = widths[c] - std::min(widths[c], text.size());
            const ColumnAlignment alignment =
                c < table.alignments.size() ? table.alignments[c] : ColumnAlignment::left;
            const std::size_t before = alignment == ColumnAlignment::right    ? spare
                                       : alignment == ColumnAlignment::centre ? spare / 2
                                                                              : 0;
            pad(line, 1 + before, border);
            line.insert(line.end(), text.begin(), text.end());
            pad(line, spare - before + 1, border);
        }
        line.push_back({side, border});
        lines.push_back(std::move(line));
    }
    return lines;
}

} // namespace

std::vector<Cells> draw_box_table(const BoxTable& table, std::size_t width, BoxColours colours)
{
    const std::size_t columns = column_count(table);
    if (columns == 0)
        return {};
    const std::vector<std::size_t> widths = column_widths(table, columns, width);
    std::vector<std::vector<Cells>> rows;
    bool wrapped = false;
    for (std::size_t r = 0; r < table.rows.size(); ++r) {
        rows.push_back(row_lines(table.rows[r], table, widths, colours.border));
        wrapped = wrapped || (r >= table.header_rows && rows.back().size() > 1);
    }
    std::vector<Cells> lines{rule_line(top_rule, widths, colours.border)};
    for (std::size_t r = 0; r < rows.size(); ++r) {
        if (r > 0 && r == table.header_rows)
            lines.push_back(rule_line(head_rule, widths, colours.border));
        else if (r > table.header_rows && wrapped)
            lines.push_back(rule_line(row_rule, widths, colours.border));
        lines.insert(lines.end(), rows[r].begin(), rows[r].end());
    }
    lines.push_back(rule_line(bottom_rule, widths, colours.border));
    return lines;
}

} // namespace selfdoc
