// unpack: the document text of a packed viewer, as its author would write it.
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

// The text without its end-of-file line, with LF line ends, in encoding.
std::string author_text(const PackedDocument& document, Encoding encoding)
{
    const std::span<const std::uint8_t> lines(document.text.data(),
                                              document.text.size() - end_of_file_line.size());
    const std::vector<std::uint8_t> text = lines_with_lf(lines);
    if (encoding == Encoding::utf8)
        return cp437_to_utf8(text);
    return {text.begin(), text.end()};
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
    const std::string text = author_text(document.value(), *encoding);
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()),
                                              text.size());
    if (const auto written = write_output(output, bytes, OutputRules{text_mode, false, true}); !written.ok())
        return report(*written.error());
    return exit_ok;
}

} // namespace selfdoc
