// preview: the viewer run on an in-memory PC, its final screen printed.
#include "maker/files/standard_streams.h"
#include "maker/front/command_reports.h"
#include "maker/front/commands.h"
#include "maker/front/document_options.h"
#include "maker/front/target_document.h"
#include "maker/preview/key_script.h"
#include "maker/preview/preview.h"
#include "maker/preview/screen_picture.h"

namespace selfdoc {

int preview_command(const CommandArguments& args, const Targets& targets)
{
    const auto parsed = parse_document_command(args, {"--keys", "--format", "--print-fails"});
    if (!parsed.ok())
        return usage_error(parsed.error()->reason);
    const Arguments& arguments = parsed.value().arguments;
    const std::string format_name = arguments.value("--format").value_or("text");
    const auto format = parse_preview_format(format_name);
    const auto picture = parse_picture_format(format_name);
    if (!format && !picture)
        return usage_error("unknown format " + format_name + " (text, ansi, attrs, html or svg)");
    const auto keys = parse_key_script(arguments.value("--keys").value_or(""));
    if (!keys.ok())
        return usage_error("--keys: " + keys.error()->reason);
    FileTrouble print_fails = FileTrouble::none;
    if (const auto trouble_name = arguments.value("--print-fails")) {
        const auto trouble = parse_print_trouble(*trouble_name);
        if (!trouble)
            return usage_error("--print-fails: unknown trouble " + *trouble_name + " (" +
                               print_trouble_names() + ")");
        print_fails = *trouble;
    }
    const auto prepared = prepare_for_target(parsed.value().options, targets.host(), targets);
    if (!prepared.ok())
        return report(*prepared.error());
    const PreparedDocument& document = prepared.value();
    const PreviewEnd end =
        document.layout == BlockLayout::large
            ? run_large_preview(document.large_image, large_segment_size(document.large_image.size()),
                                keys.value(), print_fails)
            : run_preview(*document.image, keys.value(), print_fails);
    if (picture)
        print_out(screen_picture(end.screen, *picture, end.running));
    else
        print_out(format_screen(end.screen, *format));
    return exit_ok;
}

} // namespace selfdoc
