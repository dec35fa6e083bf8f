// pack: a document into a new viewer program of a target.
#include "maker/files/output_file.h"
#include "maker/files/output_guard.h"
#include "maker/files/standard_streams.h"
#include "maker/front/command_reports.h"
#include "maker/front/commands.h"
#include "maker/front/document_options.h"
#include "maker/front/target_document.h"

namespace selfdoc {

namespace {

constexpr mode_t program_mode = 0777;
constexpr mode_t data_mode = 0666;

int pack_for(const Target& target, const DocumentOptions& options, const std::string& output,
             const Targets& targets)
{
    if (!target.layout().ok()) {
        // Nothing else can be done for this target: say so before anything is read.
        const auto prepared = prepare_for_target(options, target, targets);
        return report(*prepared.error());
    }
    if (const auto guarded = refuse_overwriting(output, options.input, "the input document"); !guarded.ok())
        return report(*guarded.error());
    const auto prepared = prepare_for_target(options, target, targets);
    if (!prepared.ok())
        return report(*prepared.error());
    // The warnings go out before the program: one that nobody could be told
    // of leaves no program behind it, and the exit status says so.
    print_findings(prepared.value().file, prepared.value().findings);
    if (standard_error_failed())
        return exit_failure;
    const PreparedDocument& document = prepared.value();
    const auto program = document.layout == BlockLayout::large
                             ? target.write_large(document.large_image, options)
                             : target.write(*document.image, options);
    if (!program.ok())
        return report(*program.error());
    const OutputRules rules{.new_mode = target.executable() ? program_mode : data_mode,
                            .executable = target.executable(),
                            .terminal_bytes = std::nullopt,
                            .terminal_refusal = "a program is written to a file, a pipe or a device"};
    if (const auto written = write_output(output, program.value(), rules); !written.ok())
        return report(*written.error());
    return exit_ok;
}

} // namespace

int pack_command(const CommandArguments& args, const Targets& targets)
{
    const auto parsed =
        parse_document_command(args, {"--output", "--target", "--lang"}, {{"-o", "--output"}});
    if (!parsed.ok())
        return usage_error(parsed.error()->reason);
    const Arguments& arguments = parsed.value().arguments;
    const auto output = arguments.value("--output");
    if (!output)
        return usage_error("pack needs -o OUTPUT");
    const auto target = chosen_target(arguments, targets);
    if (!target.ok())
        return usage_error(target.error()->reason);
    if (parsed.value().options.lang && target.value()->name() != "html")
        return usage_error("--lang is for --target html (the language an HTML page says it is in)");
    return pack_for(*target.value(), parsed.value().options, *output, targets);
}

} // namespace selfdoc
