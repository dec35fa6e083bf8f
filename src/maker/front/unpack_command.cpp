// unpack: the document text of a packed viewer, as its author would write it.
#include <algorithm>

#include "maker/base/glyph_text.h"
#include "maker/codec/block_builder.h"
#include "maker/codec/document_text.h"
#include "maker/files/output_file.h"
#include "maker/files/output_guard.h"
#include "maker/files/standard_streams.h"
#include "maker/front/command_line.h"
#include "maker/front/command_reports.h"
#include "maker/front/commands.h"
#include "maker/front/packed_program.h"
#include "maker/pipeline/encoding.h"

namespace selfdoc {

namespace {

constexpr mode_t text_mode = 0666;

// The text without its end-of-file line, with LF line ends.
std::vector<std::uint8_t> author_lines(const PackedDocument& document)
{
    const std::span<const std::uint8_t> lines(document.text.data(),
                                              document.text.size() - end_of_file_line.size());
    return lines_with_lf(lines);
}

// The text in encoding, as its author would write it.
std::string author_text(std::span<const std::uint8_t> lines, Encoding encoding)
{
    if (encoding == Encoding::utf8)
        return cp437_to_utf8(lines);
    return {lines.begin(), lines.end()};
}

// The text as the viewer's screen shows it, for a terminal: every byte
// but the line feed as its glyph, so that no byte of the document reaches
// the terminal as a control.
std::string shown_text(std::span<const std::uint8_t> lines)
{
    std::string text;
    auto start = lines.begin();
    while (start != lines.end()) {
        const auto end = std::find(start, lines.end(), byte_lf);
        text += cp437_glyphs_to_utf8({start, end});
        if (end == lines.end())
            break;
        text += '\n';
        start = end + 1;
    }
    return text;
}

std::span<const std::uint8_t> bytes_of(const std::string& text)
{
    return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

} // namespace

int unpack_command(const CommandArguments& args, const Targets& targets)
{
    const auto parsed = parse_arguments(args, {"--output", "--encoding"}, {{"-o", "--output"}});
    if (!parsed.ok())
        return usage_error(parsed.error()->reason);
    const Arguments& arguments = parsed.value();
    if (arguments.positional.size() != 1)
        return usage_error("unpack takes one VIEWER");
    const std::string encoding_name = arguments.value("--encoding").value_or("cp437");
    const auto encoding = parse_encoding(encoding_name);
    if (!encoding || *encoding == Encoding::automatic)
        return usage_error("unpack writes --encoding cp437 or utf8, not " + encoding_name);
    const std::string& viewer = arguments.positional[0];
    const std::string output = arguments.value("--output").value_or("-");
    if (const auto guarded = refuse_overwriting(output, viewer, "the viewer being unpacked"); !guarded.ok())
        return report(*guarded.error());
    const auto document = read_packed_program(viewer, targets);
    if (!document.ok())
        return report(*document.error());
    const std::vector<std::uint8_t> lines = author_lines(document.value());
    const std::string text = author_text(lines, *encoding);
    // Code page 437 bytes are controls to a terminal: it is given the glyphs
    // of UTF-8 alone.
    const std::string shown = *encoding == Encoding::utf8 ? shown_text(lines) : std::string();
    OutputRules rules{.new_mode = text_mode,
                      .executable = false,
                      .terminal_bytes = std::nullopt,
                      .terminal_refusal = "code page 437 bytes would reach it as controls (--encoding utf8 "
                                          "writes the text for a terminal)"};
    if (*encoding == Encoding::utf8)
        rules.terminal_bytes = bytes_of(shown);
    if (const auto written = write_output(output, bytes_of(text), rules); !written.ok())
        return report(*written.error());
    return exit_ok;
}

} // namespace selfdoc
