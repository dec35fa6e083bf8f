// pack: a document into a new viewer program of a target.
#include "maker/command_reports.h"
#include "maker/commands.h"
#include "maker/document_options.h"
#include "maker/output_file.h"
#include "maker/output_guard.h"
#include "maker/prepared_document.h"

namespace selfdoc {

namespace {

constexpr mode_t program_mode = 0777;
constexpr mode_t data_mode = 0666;

int pack_for(const Target& target, const DocumentOptions& options, const std::string& output,
             const Targets& targets)
{
    const auto layout = target.layout(target.carried);
    if (!layout.ok())
        return report(Error{output, 0, 0, layout.error()->reason});
    if (const auto guarded = refuse_overwriting(output, options.input, "the input document"); !guarded.ok())
        return report(*guarded.error());
    const auto prepared = prepare_document(options, layout.value(), targets.document_read_limit());
    if (!prepared.ok())
        return report(explained(prepared.failure(), target));
    print_findings(prepared.value().file, prepared.value().findings);
    const auto program = target.write(targets.viewers(), layout.value(), *prepared.value().image, options);
    if (!program.ok())
        return report(Error{output, 0, 0, program.error()->reason});
    const OutputRules rules{target.executable ? program_mode : data_mode, target.executable, false};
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
    if (parsed.value().options.lang && target.value()->name != "html")
        return usage_error("--lang is for --target html (the language an HTML page says it is in)");
    return pack_for(*target.value(), parsed.value().options, *output, targets);
}

} // namespace selfdoc
