#include "maker/pipeline/view_notes.h"

#include <optional>
#include <string>

#include "rules/markup_tokenizer.h"
#include "state/viewer.h"

namespace selfdoc {

namespace {

constexpr std::size_t row_glyphs = 80;

std::string pair_of(std::uint8_t first, std::uint8_t second)
{
    return {static_cast<char>(first), static_cast<char>(second)};
}

} // namespace

void note_view_effects(std::span<const std::uint8_t> lines, Findings& findings)
{
    const auto at = [&](std::size_t i) { return i < lines.size() ? lines[i] : byte_cr; };
    std::optional<Finding> last_colour;
    std::uint8_t last_value = initial_text_attr;
    std::size_t number = 1;
    std::size_t line_start = 0;
    std::size_t glyphs = 0; // of the line so far
    std::size_t long_lines = 0;
    Finding first_long;
    // The draw reading for the colours, the find reading for the marks, as
    // the viewer reads them.
    for (std::size_t i = 0; i < lines.size();) {
        const MarkupToken drawn = draw_token(at(i), at(i + 1), at(i + 2));
        if (drawn.kind == MarkupKind::line_end) {
            glyphs = 0;
            i += lines[i] == byte_cr ? 2 : 1;
            ++number;
            line_start = i;
            continue;
        }
        const std::size_t column = i - line_start + 1;
        if (drawn.kind == MarkupKind::glyph && ++glyphs == row_glyphs + 1 && long_lines++ == 0)
            first_long = Finding{number, column, "", FindingKind::note, {}};
        if (drawn.kind == MarkupKind::colour_code) {
            last_colour.reset();
            last_value = drawn.value;
            if (drawn.value != initial_text_attr)
                last_colour =
                    Finding{number,
                            column,
                            "colour code '~" + pair_of(at(i + 1), at(i + 2)) +
                                "' is still in force at the end of the document: every Home draws the "
                                "first page in it (end with ~07)",
                            FindingKind::note,
                            {}};
        }
        const MarkupToken found = find_token(at(i), at(i + 1), at(i + 2));
        if (found.kind == MarkupKind::jump_mark && found.value >= '0' && found.value <= '9' && column > 1) {
            const int key = found.value == '0' ? 10 : found.value - '0';
            findings.add({number,
                          column,
                          "jump mark '~#" + std::string(1, static_cast<char>(found.value)) +
                              "' is not at the start of its line: F" + std::to_string(key) +
                              " shows every row of the page from its column, the " +
                              std::to_string(column - 1) + (column == 2 ? " column" : " columns") +
                              " before it cut off (put the mark first on its line)",
                          FindingKind::note,
                          {}});
        }
        // Both readings step alike but for a jump mark the find reading
        // does not take (its character a CR); the draw reading leads.
        i += drawn.length;
    }
    if (long_lines > 0) {
        first_long.message =
            std::to_string(long_lines) + (long_lines == 1 ? " line is" : " lines are") +
            " longer than the screen's 80 columns, the first here: the reader scrolls sideways "
            "to read them (--wrap 80 wraps them at their words)";
        findings.add(first_long);
    }
    // A document that opens with a colour code on the background it ends on
    // draws every page alike: the cleared window shows only the background.
    const MarkupToken opening = draw_token(at(0), at(1), at(2));
    const bool opens_in_it =
        opening.kind == MarkupKind::colour_code && (opening.value >> 4) == (last_value >> 4);
    if (last_colour && !opens_in_it)
        findings.add(*last_colour);
}

} // namespace selfdoc
