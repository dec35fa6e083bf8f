// check: what pack would refuse, as errors, and likely slips, as warnings.
#include "maker/front/command_reports.h"
#include "maker/front/commands.h"
#include "maker/front/document_options.h"
#include "maker/pipeline/prepared_document.h"
#include "maker/files/standard_streams.h"

namespace selfdoc {

namespace {

// "FILE:LINE:COLUMN: error: reason", as a compiler says it.
int print_error(const Error& error)
{
    Error marked = error;
    marked.reason = "error: " + error.reason;
    print_err(marked.located() + "\n");
    return exit_failure;
}

} // namespace

int check_command(const CommandArguments& args, const Targets& targets)
{
    const auto parsed = parse_document_command(args, {"--target"});
    if (!parsed.ok())
        return usage_error(parsed.error()->reason);
    const auto chosen = chosen_target(parsed.value().arguments, targets);
    if (!chosen.ok())
        return usage_error(chosen.error()->reason);
    const Target* target = chosen.value();
    const auto layout = target->layout(target->carried);
    if (!layout.ok())
        return print_error(Error::about(parsed.value().options.input, layout.error()->reason));
    const auto prepared =
        prepare_document(parsed.value().options, layout.value(), targets.document_read_limit());
    if (!prepared.ok())
        return print_error(explained(prepared.failure(), *target));
    print_findings(prepared.value().file, prepared.value().findings);
    return exit_ok;
}

} // namespace selfdoc
