// info: what a packed viewer carries and the room it has left.
#include <array>
#include <vector>

#include "maker/codec/block_builder.h"
#include "maker/files/standard_streams.h"
#include "maker/front/command_line.h"
#include "maker/front/command_reports.h"
#include "maker/front/commands.h"
#include "maker/front/packed_program.h"
#include "maker/pipeline/encoding.h"
#include "rules/markup_tokenizer.h"

namespace selfdoc {

namespace {

using MarkLines = std::array<std::vector<std::size_t>, 10>;

// The lines, counted from 1, of the jump marks of each digit, as the
// F-keys find them.
MarkLines marks_by_digit(const std::vector<std::uint8_t>& text)
{
    MarkLines marks;
    std::size_t line = 1;
    const auto at = [&](std::size_t i) { return i < text.size() ? text[i] : byte_cr; };
    for (std::size_t i = 0; i < text.size();) {
        const MarkupToken token = find_token(at(i), at(i + 1), at(i + 2));
        if (token.kind == MarkupKind::line_end || token.kind == MarkupKind::cut_mark) {
            // The scan of the next line starts right after the line end.
            while (i < text.size() && text[i] != byte_lf)
                ++i;
            ++i;
            ++line;
            continue;
        }
        if (token.kind == MarkupKind::jump_mark && token.value >= '0' && token.value <= '9') {
            std::vector<std::size_t>& lines = marks[token.value - '0'];
            if (lines.empty() || lines.back() != line)
                lines.push_back(line);
        }
        i += token.length;
    }
    return marks;
}

std::string mark_list(const MarkLines& marks)
{
    std::string text = "jump marks: ";
    bool any = false;
    for (int key = 1; key <= 10; ++key) {
        const std::vector<std::size_t>& lines = marks[key % 10];
        if (lines.empty())
            continue;
        text += std::string(any ? ";" : "") + " F" + std::to_string(key) + " (~#" + std::to_string(key % 10) +
                ") line" + (lines.size() > 1 ? "s" : "");
        for (std::size_t i = 0; i < lines.size(); ++i)
            text += (i == 0 ? " " : ", ") + std::to_string(lines[i]);
        any = true;
    }
    return text + (any ? "" : " none") + "\n";
}

} // namespace

int info_command(const CommandArguments& args, const Targets& targets)
{
    const auto parsed = parse_arguments(args, {});
    if (!parsed.ok())
        return usage_error(parsed.error()->reason);
    if (parsed.value().positional.size() != 1)
        return usage_error("info takes one VIEWER");
    const auto read = read_packed_program(parsed.value().positional[0], targets);
    if (!read.ok())
        return report(*read.error());
    const PackedDocument& document = read.value();
    // Every byte its glyph, those of the line-end bytes too, so that the
    // title stays on its line.
    print_out("title:       " + shown_title(document.title) + "\n" + "target:      " + document.target +
              "\n" + "text:        " + std::to_string(document.text.size()) +
              " bytes (end-of-file line included)\n" +
              "lines:       " + std::to_string(document.line_count - 1) + " (and the end-of-file line)\n" +
              mark_list(marks_by_digit(document.text)) +
              "room left:   " + std::to_string(document.block_limit - document.block_end) + " bytes of " +
              std::to_string(document.block_room) + " for the block\n");
    return exit_ok;
}

} // namespace selfdoc
