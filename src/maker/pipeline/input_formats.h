// What --from reads a document as: the formats, one row each, and the
// rules by which auto chooses among them. A format turns the author's text
// into the lines the viewer shows; a new format is a new row.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "maker/pipeline/findings.h"
#include "maker/pipeline/text_lines.h"

namespace selfdoc {

enum class InputFormat { automatic, selfdoc, text, terminal, markdown };

// Why auto takes a format, said in its note, and where the evidence stands.
struct FormatEvidence {
    std::size_t line = 1;
    std::size_t column = 1;
    std::string reason; // "its tildes read as text ('~be' at 3:5)"
};

struct InputFormatRow {
    InputFormat format;
    std::string_view name;  // as --from names it
    std::string_view words; // as a note names it: "plain text"
    // auto: whether the text reads as this format. The rows are asked in
    // their order and the first that claims the text reads it; null for a
    // format auto never takes.
    std::optional<FormatEvidence> (*claims)(const TextLines& text);
    // Reads the text as this format: lines the viewer shows, as selfdoc
    // markup or as text that shows as it stands (TextLines::markup), with
    // the warnings the reading finds.
    void (*read)(TextLines& text, Findings& findings);
    // How a note says to choose another reading.
    std::string_view otherwise;
    // auto: the endings of the file names it takes, before any row's
    // claims are asked (".md .markdown"); empty for none.
    std::string_view extensions = {};
};

// The formats --from names, auto not among them, in the order auto asks them.
std::span<const InputFormatRow> input_formats();

// "auto", or a row's name; none for anything else.
std::optional<InputFormat> parse_input_format(std::string_view name);
// The names --from takes, for messages: "auto, selfdoc or text".
std::string input_format_names();

// Reads text as format; under automatic, as the row whose extensions end
// input (the path as given; "-" has none), else as the first row that
// claims it, with a note that says which and why (none when the choice
// changes nothing: selfdoc for a text without a tilde). The note's place is
// the evidence's.
void read_input_format(TextLines& text, InputFormat format, Findings& findings, std::string_view input = {});

} // namespace selfdoc
