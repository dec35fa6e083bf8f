#include "maker/pipeline/lint.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "commands/scrolling.h"
#include "rules/markup_tokenizer.h"
#include "rules/screen_geometry.h"

namespace selfdoc {

namespace {

// Go to line takes four digits.
constexpr std::size_t last_line_by_number = 9999;
constexpr auto glyphs_per_row = static_cast<std::size_t>(screen_columns);
constexpr auto step = static_cast<std::size_t>(column_step);
constexpr auto limit = static_cast<std::size_t>(column_limit);

using Line = std::span<const std::uint8_t>; // without its CR LF
using LineFindings = std::vector<Finding>;

// A byte of the line as the viewer reads it: the CR stands behind the end.
std::uint8_t at(Line line, std::size_t index)
{
    return index < line.size() ? line[index] : byte_cr;
}

MarkupToken drawn_at(Line line, std::size_t index)
{
    return draw_token(at(line, index), at(line, index + 1), at(line, index + 2));
}

MarkupToken found_at(Line line, std::size_t index)
{
    return find_token(at(line, index), at(line, index + 1), at(line, index + 2));
}

std::string shown(std::uint8_t byte)
{
    if (byte >= 0x20 && byte < 0x7F)
        return std::string(1, static_cast<char>(byte));
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

bool is_digit(std::uint8_t byte)
{
    return byte >= '0' && byte <= '9';
}

// What drawing the line shows that the author hardly meant: NUL bytes,
// invisible colours, a tilde that vanishes before a lone hex digit.
void lint_drawing(Line line, std::size_t number, LineFindings& found)
{
    for (std::size_t i = 0; i < line.size();) {
        const MarkupToken token = drawn_at(line, i);
        const std::string written{static_cast<char>(at(line, i + 1)), static_cast<char>(at(line, i + 2))};
        if (token.kind == MarkupKind::glyph && token.length == 1 && token.value == byte_nul)
            found.push_back(
                {number, i + 1, "NUL byte; it shows as a blank and only an empty search string matches it"});
        if (token.kind == MarkupKind::colour_code && (token.value >> 4) == (token.value & 0x0F))
            found.push_back({number, i + 1,
                             "colour code '~" + written +
                                 "' has the same foreground and background: the text is invisible"});
        if (token.kind == MarkupKind::hidden_tilde)
            found.push_back({number, i + 1,
                             "'~" + written.substr(0, 1) + "' is no colour code: the tilde vanishes and '" +
                                 written.substr(0, 1) + "' shows (write ~~ for a tilde)"});
        i += token.length;
    }
}

// Jump marks as the F-keys find them, where no key reaches them.
void lint_marks(Line line, std::size_t number, LineFindings& found)
{
    for (std::size_t i = 0; i < line.size();) {
        const MarkupToken token = found_at(line, i);
        if (token.kind == MarkupKind::line_end)
            return;
        if (token.kind == MarkupKind::cut_mark) {
            found.push_back(
                {number, i + 1,
                 "jump mark at the end of the line: it takes the line end as its character and no "
                 "key reaches it"});
            return;
        }
        if (token.kind == MarkupKind::jump_mark && !is_digit(token.value))
            found.push_back({number, i + 1,
                             "jump mark '~#" + shown(token.value) + "': F1-F10 reach only the digits 0-9"});
        i += token.length;
    }
}

// The draw reading of a line from every byte at once: the byte after the
// token that starts at each place, and the first glyph a row that starts
// there meets (the line's length when it meets none).
class DrawChains {
public:
    explicit DrawChains(Line line) : m_next(line.size()), m_first_glyph(line.size() + 1, line.size())
    {
        for (std::size_t i = line.size(); i-- > 0;) {
            const MarkupToken token = drawn_at(line, i);
            m_next[i] = std::min(i + token.length, line.size());
            m_first_glyph[i] = token.kind == MarkupKind::glyph ? i : m_first_glyph[m_next[i]];
        }
    }
    [[nodiscard]] std::size_t next(std::size_t at) const { return m_next[at]; }
    [[nodiscard]] std::size_t first_glyph(std::size_t at) const { return m_first_glyph[at]; }
    [[nodiscard]] std::size_t end() const { return m_next.size(); }

private:
    std::vector<std::size_t> m_next;
    std::vector<std::size_t> m_first_glyph;
};

// Where a row that starts at a byte ends: the byte after its last glyph,
// and the first glyph behind the row (the line's length when there is none).
struct RowReach {
    std::size_t end = 0;
    std::size_t next_glyph = 0;
};

RowReach reach_from(const DrawChains& chains, std::size_t start)
{
    RowReach reach{start, chains.end()};
    std::size_t place = start;
    for (std::size_t glyphs = 0; glyphs < glyphs_per_row; ++glyphs) {
        const std::size_t glyph = chains.first_glyph(place);
        if (glyph == chains.end())
            return reach;
        reach.end = place = chains.next(glyph);
    }
    reach.next_glyph = chains.first_glyph(place);
    return reach;
}

// The offsets sideways scrolling gives every row: every 20 bytes up to
// 1020, and from a jump mark the steps of 20 that Left and Right take from
// it, down to its place modulo 20 and up to 1020. Marks of one remainder
// give one run of steps, so there are no more offsets than bytes.
std::vector<std::size_t> row_starts(Line line)
{
    std::vector<std::size_t> starts;
    for (std::size_t s = 0; s <= limit && s < line.size(); s += step)
        starts.push_back(s);
    std::array<std::optional<std::size_t>, step> last_mark{};
    for (std::size_t i = 0; i < line.size();) {
        const MarkupToken token = found_at(line, i);
        if (token.kind == MarkupKind::line_end || token.kind == MarkupKind::cut_mark)
            break;
        if (token.kind == MarkupKind::jump_mark && is_digit(token.value))
            last_mark[i % step] = i;
        i += token.length;
    }
    for (std::size_t remainder = 0; remainder < step; ++remainder) {
        if (!last_mark[remainder])
            continue;
        for (std::size_t s = remainder; s < line.size() && (s <= *last_mark[remainder] || s < limit);
             s += step)
            starts.push_back(s);
    }
    return starts;
}

// Text that no sideways position brings on screen, beyond the row that
// reaches farthest.
void lint_reach(Line line, std::size_t number, LineFindings& found)
{
    if (line.size() <= glyphs_per_row)
        return;
    const DrawChains chains(line);
    RowReach farthest;
    for (const std::size_t start : row_starts(line)) {
        const RowReach reach = reach_from(chains, start);
        if (reach.end >= farthest.end)
            farthest = reach;
    }
    if (farthest.next_glyph < line.size())
        found.push_back({number, farthest.next_glyph + 1,
                         "text from here on never shows: sideways scrolling reaches column 1021 at most"});
}

void lint_line(Line line, std::size_t number, Findings& findings)
{
    LineFindings found;
    lint_drawing(line, number, found);
    lint_marks(line, number, found);
    lint_reach(line, number, found);
    if (number == last_line_by_number + 1)
        found.push_back({number, 1,
                         "go to line takes four digits: this line and the ones after it cannot be reached by "
                         "number"});
    std::stable_sort(found.begin(), found.end(),
                     [](const Finding& a, const Finding& b) { return a.column < b.column; });
    for (Finding& finding : found)
        findings.add(std::move(finding));
}

} // namespace

void lint_document(std::span<const std::uint8_t> lines, Findings& findings)
{
    std::size_t number = 1;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != byte_cr)
            continue;
        lint_line(lines.subspan(begin, i - begin), number, findings);
        ++number;
        begin = i + 2;
        ++i;
    }
}

} // namespace selfdoc
