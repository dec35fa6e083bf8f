/*
 * Checks a document's lines for markup that would show wrongly, stay hidden or be out of reach,
 * and returns the findings in reading order. The bytes are cut at each CR, and every line goes
 * through two passes: one walks the tilde codes, the other works out which glyphs the possible
 * 80-glyph rows can show. Both passes step over codes by the same rules, so a change to the markup
 * has to be made in both. Nothing is rejected here.
 */
#include "maker/lint.h"

#include <algorithm>
#include <cstdio>

namespace selfdoc {

namespace {

constexpr std::size_t glyphs_per_row = 80;
constexpr std::size_t column_step = 20;
constexpr std::size_t column_limit = 1020;
constexpr std::size_t last_line_by_number = 9999;

bool is_hex(std::uint8_t byte)
{
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'F') || (byte >= 'a' && byte <= 'f');
}

int hex_value(std::uint8_t digit)
{
    // Expects a byte that is_hex accepted. Setting bit 0x20 folds capitals to small letters, so
    // 'B' (0x42) becomes 'b' and gives 11.
    return digit <= '9' ? digit - '0' : (digit | 0x20) - 'a' + 10;
}

std::string shown(std::uint8_t byte)
{
    if (byte >= 0x20 && byte < 0x7F)
        return std::string(1, static_cast<char>(byte));
    char text[8];
    std::snprintf(text, sizeof text, "0x%02X", byte);
    return text;
}

using Line = std::span<const std::uint8_t>; // without its CR LF

// The markup of one line, read from its first byte as the viewer reads it.
void lint_markup(Line line, std::size_t number, std::vector<Finding>& findings)
{
    auto add = [&](std::size_t index, std::string message) {
        findings.push_back({number, index + 1, std::move(message)});
    };
    for (std::size_t i = 0; i < line.size();) {
        const std::uint8_t byte = line[i];
        if (byte == 0x00)
            add(i, "NUL byte; it shows as a blank and only an empty search string matches it");
        if (byte != '~') {
            ++i;
            continue;
        }
        const bool has_next = i + 1 < line.size();
        const std::uint8_t next = has_next ? line[i + 1] : 0;
        if (has_next && next == '~') {
            i += 2;
        } else if (has_next && next == '#') {
            if (i + 2 >= line.size())
                add(i, "jump mark at the end of the line: it takes the line end as its character and no key "
                       "reaches it");
            else if (line[i + 2] < '0' || line[i + 2] > '9')
                add(i, "jump mark '~#" + shown(line[i + 2]) + "': F1-F10 reach only the digits 0-9");
            i += 3;
        } else if (has_next && is_hex(next) && i + 2 < line.size() && is_hex(line[i + 2])) {
            // Values are compared, not characters, so '~aA' counts as the same colour twice.
            if (hex_value(next) == hex_value(line[i + 2]))
                add(i, std::string("colour code '~") + static_cast<char>(next) +
                           static_cast<char>(line[i + 2]) +
                           "' has the same foreground and background: the text is invisible");
            i += 3;
        } else if (has_next && is_hex(next)) {
            add(i, std::string("'~") + static_cast<char>(next) +
                       "' is no colour code: the tilde vanishes and '" + static_cast<char>(next) +
                       "' shows (write ~~ for a tilde)");
            // Only the tilde is passed over; the hex digit is read again as ordinary text on the
            // next round.
            i += 1;
        } else {
            ++i;
        }
    }
}

// Where a row that starts after skipping start bytes ends: the index after
// its last glyph, and the index of a further glyph the row cannot show.
struct RowReach {
    std::size_t end = 0;
    std::size_t next_glyph = 0; // line.size() when there is none
};

RowReach reach_from(Line line, std::size_t start)
{
    RowReach reach{start, line.size()};
    std::size_t glyphs = 0;
    for (std::size_t i = start; i < line.size();) {
        std::size_t glyph_at = i;
        std::size_t after = i + 1;
        bool glyph = true;
        if (line[i] == '~' && i + 1 < line.size()) {
            const std::uint8_t next = line[i + 1];
            if (next == '~') {
                after = i + 2;
            } else if (next == '#') {
                after = i + 3, glyph = false;
            } else if (is_hex(next)) {
                glyph = false;
                // '~1F' takes three bytes and no glyph; in '~1x' just the tilde goes, and '1'
                // counts as a glyph on the next round.
                after = (i + 2 < line.size() && is_hex(line[i + 2])) ? i + 3 : i + 1;
            }
        }
        if (glyph) {
            if (glyphs == glyphs_per_row) {
                reach.next_glyph = glyph_at;
                return reach;
            }
            ++glyphs;
            reach.end = after;
        }
        i = after;
    }
    return reach;
}

// Text that no sideways position brings on screen: the view starts every
// 20 bytes up to 1020, or at a jump mark and 20-byte steps from it.
void lint_reach(Line line, std::size_t number, std::vector<Finding>& findings)
{
    // A glyph takes at least one byte, so a line of up to 80 bytes fits whole into the row at
    // start 0.
    if (line.size() <= glyphs_per_row)
        return;
    std::vector<std::size_t> starts;
    for (std::size_t s = 0; s <= column_limit && s < line.size(); s += column_step)
        starts.push_back(s);
    // A mark at index 1290 gives the starts 10, 30 and so on up to 1290 itself, past the usual
    // limit; one at index 45 gives 5, 25 and so on up to 1005.
    for (std::size_t i = 0; i + 2 < line.size(); ++i) {
        if (line[i] == '~' && line[i + 1] == '#' && line[i + 2] >= '0' && line[i + 2] <= '9') {
            // Left and Right from the mark keep its place modulo 20.
            for (std::size_t s = i % column_step; s < line.size() && (s <= i || s < column_limit);
                 s += column_step)
                starts.push_back(s);
        }
        // The second tilde of a pair is skipped, so '~~#1' is not taken for a mark.
        if (line[i] == '~')
            i += (line[i + 1] == '~') ? 1 : 0;
    }
    RowReach farthest;
    for (const std::size_t s : starts) {
        const RowReach reach = reach_from(line, s);
        // Start 0 is in the list, so the first row always replaces the default, whose next_glyph
        // of 0 would read as a finding at column 1.
        if (reach.end >= farthest.end)
            farthest = reach;
    }
    // For 1200 plain characters the row from 1020 ends at index 1100, so the finding stands at
    // column 1101.
    if (farthest.next_glyph < line.size())
        findings.push_back({number, farthest.next_glyph + 1,
                            "text from here on never shows: sideways scrolling reaches column 1021 at most"});
}

} // namespace

std::vector<Finding> lint_document(std::span<const std::uint8_t> lines)
{
    std::vector<Finding> findings;
    std::size_t number = 1;
    std::size_t begin = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != 0x0D)
            continue;
        const Line line = lines.subspan(begin, i - begin);
        lint_markup(line, number, findings);
        lint_reach(line, number, findings);
        if (number == last_line_by_number + 1)
            findings.push_back({number, 1,
                                "go to line takes four digits: this line and the ones after it "
                                "cannot be reached by number"});
        ++number;
        // Steps over the LF that must follow each CR. Bytes after the last CR are not checked.
        begin = i + 2;
        ++i;
    }
    std::stable_sort(findings.begin(), findings.end(), [](const Finding& a, const Finding& b) {
        return a.line != b.line ? a.line < b.line : a.column < b.column;
    });
    return findings;
}

} // namespace selfdoc
